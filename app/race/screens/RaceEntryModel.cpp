#include "app/race/screens/RaceEntryModel.h"

#include "app/foundation/settings/SettingsChanges.h"
#include "app/package/ModelStore.h"

namespace quendal {

RaceEntryModel::RaceEntryModel(QObject *parent) : QObject(parent)
{
    // The mode is shared with the other race screens: a choice made there shows here at once.
    connect(SettingsChanges::instance(), &SettingsChanges::changed, this, &RaceEntryModel::settingsChanged);
}

void RaceEntryModel::setEnvironment(RaceEnvironment *env)
{
    if (m_env == env)
        return;
    disconnect(m_modelsConnection);
    m_env = env;
    if (env)
        m_modelsConnection = connect(&env->services().models, &ModelStore::stateChanged, this,
                                     &RaceEntryModel::packageReadyChanged);
    emit environmentChanged();
    emit settingsChanged();
    emit packageReadyChanged();
}

RaceSettings RaceEntryModel::settings() const
{
    return RaceSettings(m_env ? m_env->services().learner : LearnerSettings::current());
}

void RaceEntryModel::setMode(const QString &raw)
{
    settings().setModeText(raw);
    emit settingsChanged();
}

QStringList RaceEntryModel::modeValues()
{
    return {QStringLiteral("speaking"), QStringLiteral("silent"), QStringLiteral("mixed")};
}

QStringList RaceEntryModel::modeLabels() { return {tr("With speaking"), tr("Without speaking"), tr("Mixed")}; }

bool RaceEntryModel::packageReady() const
{
    return m_env && m_env->services().models.state().is(ModelStoreState::Case::ready);
}

} // namespace quendal
