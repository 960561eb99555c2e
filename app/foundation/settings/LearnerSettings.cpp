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
    return m_store ? m_store->string(levelKey()) : GlobalSettings::string(levelKey());
}

QString LearnerSettings::level() const { return storedLevel().value_or(QStringLiteral("A1")); }

void LearnerSettings::setLevel(const QString &code) const
{
    if (m_store)
        m_store->setValue(levelKey(), code);
    else
        GlobalSettings::setValue(levelKey(), code);
}

QStringList LearnerSettings::wantedLevels() const
{
    return (m_store ? m_store->value(wantedLevelsKey()) : GlobalSettings::value(wantedLevelsKey())).toStringList();
}

void LearnerSettings::setWantedLevels(const QStringList &levels) const
{
    if (m_store)
        m_store->setValue(wantedLevelsKey(), levels);
    else
        GlobalSettings::setValue(wantedLevelsKey(), levels);
}

bool LearnerSettings::grammarTranslations(const AppSettings &store) { return store.value(grammarKey(), true).toBool(); }

bool LearnerSettings::grammarTranslations() { return GlobalSettings::value(grammarKey(), true).toBool(); }

} // namespace quendal
