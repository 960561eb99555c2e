#pragma once
// The learning language and everything that depends on it: the suffix of per-language files
// and settings keys, the package folder, and where a named content file is found. Pure reads,
// safe from any thread.
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include <QString>
#include <QUrl>

namespace quendal {

class AppSettings;

class LearnLanguage {
public:
    enum Value { de, en, fa };

    constexpr LearnLanguage(Value v) : m_value(v) {} // NOLINT: a case converts implicitly
    constexpr operator Value() const { return m_value; }

    // de, en, fa, in that order.
    static constexpr std::array<Value, 3> allCases{de, en, fa};

    // The key of the setting that holds the learning language's code.
    static constexpr char kSettingKey[] = "learnLanguage";

    // The setting "learnLanguage", read on every call: "en" and "fa" select those, anything
    // else (absent, empty, "EN", "de-DE", …) reads as German.
    static LearnLanguage current(const AppSettings &store);
    // Only an exact raw value makes a case.
    static std::optional<LearnLanguage> fromRaw(const QString &raw);

    // "de", "en", "fa"; also the identity in lists.
    QString rawValue() const;
    // Empty for German, otherwise "-" and the code: "learning" + suffix + ".json", "learnerLevel" + suffix.
    QString suffix() const;
    // Speech-recognition locale: "de-DE", "en-US", "fa-IR".
    QString speechLocale() const;
    // Whether the language is written right to left (Persian), by the same list as translations.
    bool rightToLeft() const;

    // The language's name in the interface language (a BCP 47 tag; default: the current
    // locale's); the upper-cased code where no name is known for it.
    QString displayName() const;
    QString displayName(const QString &interfaceLanguage) const;

    // The language's own folder inside a package folder: the base itself for German,
    // base/<code> otherwise.
    QString directory(const QString &base) const;

    // Where the content named `name` (no extension) is found: German content only among the
    // application's resources ("vocab", "wordbank", "lexicon" mean their "_de" files), other
    // languages only as an existing <folder or Application Support/Models>/<code>/<name>.json.
    // Nothing when there is no such file.
    std::optional<QUrl> contentURL(const QString &name, const QString &folder = {}) const;

    // Languages not yet offered, as (code, own name) pairs, without the learning languages.
    static std::vector<std::pair<QString, QString>> comingSoon();

private:
    Value m_value;
};

} // namespace quendal
