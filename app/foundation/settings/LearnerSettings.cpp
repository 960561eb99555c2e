/*
 * Keeps the level and the wanted levels of one language in AppSettings, under a base name plus the
 * language's suffix, so German uses the bare names. Nothing is cached: getters read the store on
 * each call, and setters make it announce the key.
 */
#include "app/foundation/settings/LearnerSettings.h"

#include "app/foundation/settings/AppSettings.h"

namespace quendal {
namespace {

const QString &grammarKey()
{
    static const QString key = QString::fromLatin1(LearnerSettings::kGrammarTranslationsKey);
    return key;
}

} // namespace

QString LearnerSettings::levelKey() const { return QStringLiteral("learnerLevel") + m_language.suffix(); }

QString LearnerSettings::wantedLevelsKey() const { return QStringLiteral("wantedLevels") + m_language.suffix(); }

std::optional<QString> LearnerSettings::storedLevel() const
{
    return m_store->string(levelKey());
}

// Only an absent key gives "A1"; an empty stored code is returned as it is.
QString LearnerSettings::level() const { return storedLevel().value_or(QStringLiteral("A1")); }

void LearnerSettings::setLevel(const QString &code) const
{
    m_store->setValue(levelKey(), code);
}

QStringList LearnerSettings::wantedLevels() const
{
    // An absent key gives an empty list.
    return m_store->value(wantedLevelsKey()).toStringList();
}

void LearnerSettings::setWantedLevels(const QStringList &levels) const
{
    m_store->setValue(wantedLevelsKey(), levels);
}

bool LearnerSettings::grammarTranslations(const AppSettings &store) { return store.value(grammarKey(), true).toBool(); }

} // namespace quendal
