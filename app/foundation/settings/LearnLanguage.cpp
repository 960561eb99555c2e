/*
 * Turns a stored code into a LearnLanguage and derives from it the suffix, speech locale, display
 * name, folder and content address. current() passes the setting through fromSetting() and
 * fromRaw(), and an absent or unknown code ends as German. German is the special case: it has no
 * suffix or folder of its own, and its content comes from the application's resources, while other
 * languages are looked up in a folder named by their code.
 */
#include "app/foundation/settings/LearnLanguage.h"

#include <QFileInfo>
#include <QLocale>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "app/foundation/files/AppPaths.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/LanguageNames.h"
#include "core/vocabulary/NativeLanguage.h"

namespace quendal {
namespace {

QString germanAlias(const QString &name)
{
    // Whole names only: "vocab" becomes "vocab_de", any other name stays as it is.
    if (name == QLatin1String("vocab") || name == QLatin1String("wordbank") || name == QLatin1String("lexicon"))
        return name + QLatin1String("_de");
    return name;
}

} // namespace

// ICU names a language it does not know by its code; treat that as no name.
QString languageName(const QString &code, const QString &interfaceLanguage)
{
    const icu::Locale language(code.toLatin1().constData());
    UErrorCode status = U_ZERO_ERROR;
    const std::string tag = interfaceLanguage.toStdString();
    icu::Locale display = icu::Locale::forLanguageTag(tag, status);
    // A tag ICU cannot parse yields no usable locale, so the root locale stands in for it.
    if (U_FAILURE(status))
        display = icu::Locale::getRoot();
    icu::UnicodeString name;
    language.getDisplayLanguage(display, name);
    std::string utf8;
    name.toUTF8String(utf8);
    const QString result = QString::fromStdString(utf8);
    // The empty result lets the caller choose its own substitute, as displayName() does with the
    // upper-cased code.
    if (result.isEmpty() || result.compare(code, Qt::CaseInsensitive) == 0)
        return {};
    return result;
}

namespace {

LearnLanguage fromSetting(const std::optional<QString> &raw)
{
    if (!raw)
        return LearnLanguage::de;
    return LearnLanguage::fromRaw(*raw).value_or(LearnLanguage::de);
}

} // namespace

LearnLanguage LearnLanguage::current(const AppSettings &store)
{
    return fromSetting(store.string(QLatin1String(LearnLanguage::kSettingKey)));
}

bool LearnLanguage::rightToLeft() const { return NativeLanguage::isRightToLeft(rawValue().toStdString()); }

std::optional<LearnLanguage> LearnLanguage::fromRaw(const QString &raw)
{
    // A new language must be added to allCases, or it is never found here, and to the switch in
    // rawValue(), or it would carry the code "de".
    for (Value v : allCases) {
        if (LearnLanguage(v).rawValue() == raw)
            return LearnLanguage(v);
    }
    return std::nullopt;
}

QString LearnLanguage::rawValue() const
{
    // With no default label, a compiler can warn about a case left out; the return after the
    // switch serves only a value outside the enum.
    switch (m_value) {
    case de: return QStringLiteral("de");
    case en: return QStringLiteral("en");
    case fa: return QStringLiteral("fa");
    }
    return QStringLiteral("de");
}

QString LearnLanguage::suffix() const
{
    return m_value == de ? QString() : QLatin1Char('-') + rawValue();
}

QString LearnLanguage::speechLocale() const
{
    switch (m_value) {
    case de: return QStringLiteral("de-DE");
    case en: return QStringLiteral("en-US");
    case fa: return QStringLiteral("fa-IR");
    }
    return QStringLiteral("de-DE");
}

QString LearnLanguage::displayName() const
{
    // A default-made QLocale is the one set by QLocale::setDefault(), or the system's if none was
    // set.
    return displayName(QLocale().bcp47Name());
}

QString LearnLanguage::displayName(const QString &interfaceLanguage) const
{
    const QString name = languageName(rawValue(), interfaceLanguage);
    return name.isEmpty() ? rawValue().toUpper() : name;
}

QString LearnLanguage::directory(const QString &base) const
{
    if (m_value == de)
        return base;
    return base + QLatin1Char('/') + rawValue();
}

std::optional<QUrl> LearnLanguage::contentURL(const QString &name, const QString &folder) const
{
    // German ignores `folder` altogether.
    if (m_value == de) {
        const QString path = AppPaths::resourcePath(germanAlias(name) + QLatin1String(".json"));
        if (!QFileInfo(path).isFile())
            return std::nullopt;
        return AppPaths::urlForPath(path);
    }
    const QString base = folder.isEmpty() ? AppPaths::modelsDir() : folder;
    // Without this test an empty base would give a path at the root of the file system, such as
    // "/en/vocab.json".
    if (base.isEmpty())
        return std::nullopt;
    // The name is used without the German alias: "vocab" for English in the folder "/p" is
    // "/p/en/vocab.json".
    const QString path = directory(base) + QLatin1Char('/') + name + QLatin1String(".json");
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return QUrl::fromLocalFile(path);
}

std::vector<std::pair<QString, QString>> LearnLanguage::comingSoon()
{
    static const std::array<std::pair<const char16_t *, const char16_t *>, 3> table{{
        {u"es", u"Español"},
        {u"fr", u"Français"},
        {u"fa", u"فارسی"},
    }};
    std::vector<std::pair<QString, QString>> result;
    for (const auto &[code, name] : table) {
        const QString c = QString::fromUtf16(code);
        // A row whose code is already a learning language is skipped, so "fa" drops out and "es"
        // and "fr" remain. Offering another language removes it here without a change to the
        // table.
        if (!fromRaw(c))
            result.emplace_back(c, QString::fromUtf16(name));
    }
    return result;
}

} // namespace quendal
