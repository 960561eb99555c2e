#include "app/race/screens/RaceSetupModel.h"

#include "app/package/ModelStore.h"

namespace quendal {
RaceSetupModel::RaceSetupModel(QObject *parent) : QObject(parent) {}

void RaceSetupModel::setEnvironment(RaceEnvironment *env)
{
    if (m_env == env)
        return;
    disconnect(m_modelsConnection);
    m_env = env;
    if (env)
        m_modelsConnection = connect(&env->services().models, &ModelStore::stateChanged, this,
                                     &RaceSetupModel::canStartChanged);
    emit environmentChanged();
    emit settingsChanged();
    emit canStartChanged();
}

RaceSettings RaceSetupModel::settings() const
{
    return RaceSettings(m_env ? m_env->services().learner : LearnerSettings::current());
}

QString RaceSetupModel::levelName() const { return QString::fromLatin1(rawValue(settings().level()).data()); }

int RaceSetupModel::stations() const { return int(settings().stations()); }

void RaceSetupModel::setStations(int count)
{
    settings().setStations(count);
    emit settingsChanged();
}

QString RaceSetupModel::mode() const { return settings().modeText(); }

void RaceSetupModel::setMode(const QString &raw)
{
    settings().setModeText(raw);
    emit settingsChanged();
}

QString RaceSetupModel::focus() const { return settings().focusText(); }

void RaceSetupModel::setFocus(const QString &raw)
{
    settings().setFocusText(raw);
    emit settingsChanged();
}

QVariantList RaceSetupModel::stationChoices()
{
    QVariantList choices;
    for (int count : RaceSettings::kStationChoices)
        choices.append(count);
    return choices;
}

QStringList RaceSetupModel::modeValues()
{
    return {QStringLiteral("speaking"), QStringLiteral("silent"), QStringLiteral("mixed")};
}

QStringList RaceSetupModel::modeLabels() { return {tr("With speaking"), tr("Without speaking"), tr("Mixed")}; }

QStringList RaceSetupModel::focusValues()
{
    return {QStringLiteral("mixed"), QStringLiteral("vocabulary"), QStringLiteral("grammar")};
}

QStringList RaceSetupModel::focusLabels() { return {tr("Mixed"), tr("Vocabulary"), tr("Grammar")}; }

bool RaceSetupModel::canStart() const
{
    return m_env && m_env->services().models.state().is(ModelStoreState::Case::ready);
}

void RaceSetupModel::setNoContent(bool shown)
{
    if (m_noContent == shown)
        return;
    m_noContent = shown;
    emit noContentChanged();
}

void RaceSetupModel::start()
{
    if (!m_env)
        return;
    const RaceSettings s = settings();
    auto built = m_env->build(s.level(), s.stations(), s.mode(), s.focus());
    if (!built) {
        setNoContent(true);
        return;
    }
    m_definition = std::move(built);
    emit raceReady();
}

void RaceSetupModel::autoStart()
{
    if (!m_env || !RaceSettings::takeStartHook(m_env->services().launch))
        return;
    m_hook = m_env->scheduler()->after(kStartHookDelay, [this] { start(); });
}

} // namespace quendal
