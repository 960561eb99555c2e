/*
 * Holds what the race entries share: the environment, the race mode and whether the package is
 * ready. Settings changes and the model store's state reach derived models through its signals.
 */
#include "app/play/RaceEntryModel.h"

#include "app/foundation/settings/SettingsChanges.h"
#include "app/package/ModelStore.h"
#include "app/race/screens/RaceSetupModel.h"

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
    // The previous environment's model store must no longer announce readiness here. On the first
    // call there is no connection, and this does nothing.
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
    // Made anew for each call, so a replaced environment takes effect at once.
    return RaceSettings(m_env ? m_env->services().learner : LearnerSettings::current());
}

void RaceEntryModel::setMode(const QString &raw)
{
    settings().setModeText(raw);
    emit settingsChanged();
}

QStringList RaceEntryModel::modeValues() { return RaceSetupModel::modeValues(); }

QStringList RaceEntryModel::modeLabels() { return RaceSetupModel::modeLabels(); }

bool RaceEntryModel::packageReady() const
{
    // Without an environment the package counts as not ready.
    return m_env && m_env->services().models.state().is(ModelStoreState::Case::ready);
}

} // namespace quendal
