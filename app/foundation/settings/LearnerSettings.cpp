#include "app/foundation/settings/LearnerSettings.h"

#include "app/foundation/settings/AppSettings.h"

namespace quendal {

QString LearnerSettings::levelKey() const { return QStringLiteral("learnerLevel") + m_language.suffix(); }

QString LearnerSettings::wantedLevelsKey() const { return QStringLiteral("wantedLevels") + m_language.suffix(); }

std::optional<QString> LearnerSettings::storedLevel() const { return GlobalSettings::string(levelKey()); }

QString LearnerSettings::level() const { return storedLevel().value_or(QStringLiteral("A1")); }

void LearnerSettings::setLevel(const QString &code) const { GlobalSettings::setValue(levelKey(), code); }

QStringList LearnerSettings::wantedLevels() const { return GlobalSettings::value(wantedLevelsKey()).toStringList(); }

void LearnerSettings::setWantedLevels(const QStringList &levels) const { GlobalSettings::setValue(wantedLevelsKey(), levels); }

bool LearnerSettings::grammarTranslations()
{
    return GlobalSettings::value(QString::fromLatin1(kGrammarTranslationsKey), true).toBool();
}

} // namespace quendal
