#pragma once
// The learner's settings for one learning language, every key of them built here alone. The
// stored keys stay as they always were ("learnerLevel-en" …), so earlier settings read back.
#include <optional>

#include <QString>
#include <QStringList>

#include "app/foundation/settings/LearnLanguage.h"

namespace quendal {

class AppSettings;

class LearnerSettings {
public:
    // Shared by every language: listening without a press (hands-free), the speed of voices.
    static constexpr char kHandsFreeKey[] = "roadAutoListen";
    static constexpr char kPlaybackRateKey[] = "playbackRate";
    // Every road's stored progress (JSON data), one map for all languages.
    static constexpr char kRoadProgressKey[] = "roadProgress";
    // Whether the grammar rounds show rules and examples translated; shared by every language.
    static constexpr char kGrammarTranslationsKey[] = "grammarTranslations";

    // Reads and writes `store`, which must outlive this value.
    LearnerSettings(AppSettings &store, LearnLanguage language) : m_store(&store), m_language(language) {}

    LearnLanguage language() const { return m_language; }

    // "learnerLevel" + the language's suffix: the learner's level code.
    QString levelKey() const;
    // "wantedLevels" + suffix: further levels whose content the learner asked for.
    QString wantedLevelsKey() const;

    // The stored level code as it stands; nothing when absent.
    std::optional<QString> storedLevel() const;
    // The stored level code, "A1" when absent.
    QString level() const;
    void setLevel(const QString &code) const;

    QStringList wantedLevels() const;
    void setWantedLevels(const QStringList &levels) const;

    // On unless turned off.
    static bool grammarTranslations(const AppSettings &store);

private:
    // Never null; a pointer so the value stays assignable.
    AppSettings *m_store;
    LearnLanguage m_language;
};

} // namespace quendal
