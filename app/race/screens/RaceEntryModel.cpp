/*
 * Reads and stores the race choices through the environment, and translates between stored mode
 * text, the mode enum shown in QML and the core RaceMode. Nothing is cached: the getters go to the
 * environment's services when asked, and fall back to a default while there is none. Setting the
 * environment therefore moves the change connections over and announces the properties that depend
 * on it.
 */
#include "app/race/screens/RaceEntryModel.h"

#include "app/foundation/settings/AppSettings.h"
#include "app/package/ModelStore.h"
#include "app/race/client/RaceIdentity.h"

namespace quendal {

RaceEntryModel::RaceEntryModel(QObject *parent) : QObject(parent) {}

void RaceEntryModel::setEnvironment(RaceEnvironment *env)
{
    if (m_env == env)
        return;
    // Without this the previous environment's store and settings would go on signalling through
    // this model.
    disconnect(m_modelsConnection);
    disconnect(m_settingsConnection);
    m_env = env;
    if (env) {
        m_modelsConnection = connect(&env->services().models, &ModelStore::stateChanged, this,
                                     &RaceEntryModel::packageReadyChanged);
        // The mode is shared with the other race screens: a choice made there shows here at once.
        m_settingsConnection = connect(&env->services().settings, &AppSettings::changed, this,
                                       &RaceEntryModel::settingsChanged);
    }
    emit environmentChanged();
    emit settingsChanged();
    emit packageReadyChanged();
}

QString RaceEntryModel::learnerLevel() const
{
    return m_env ? m_env->services().learner.level() : QStringLiteral("A1");
}

std::optional<RaceSettings> RaceEntryModel::settings() const
{
    if (!m_env)
        return std::nullopt;
    return RaceSettings(m_env->services().settings, m_env->services().learner);
}

int RaceEntryModel::stations() const
{
    const std::optional<RaceSettings> s = settings();
    return s ? int(s->stations()) : RaceIdentity::kDefaultStations;
}

QString RaceEntryModel::focus() const
{
    const std::optional<RaceSettings> s = settings();
    return s ? s->focusText() : QStringLiteral("mixed");
}

RaceEntryModel::Mode RaceEntryModel::mode() const
{
    const std::optional<RaceSettings> s = settings();
    return s ? modeOf(s->modeText()) : Mode::Mixed;
}

// The casts in modeOf() and raceMode() go by number, so a reordered or added RaceMode must stop
// the build here.
static_assert(int(RaceEntryModel::Mode::Speaking) == int(RaceMode::speaking)
              && int(RaceEntryModel::Mode::Silent) == int(RaceMode::silent)
              && int(RaceEntryModel::Mode::Mixed) == int(RaceMode::mixed) && kAllRaceModes.size() == 3);

RaceEntryModel::Mode RaceEntryModel::modeOf(const QString &raw)
{
    const std::optional<RaceMode> mode = raceModeFromRaw(raw.toStdString());
    // Unknown text becomes Other, not mixed, so a picker can show that nothing is chosen;
    // raceMode() later turns Other into mixed.
    return mode ? Mode(int(*mode)) : Mode::Other;
}

RaceMode RaceEntryModel::raceMode(Mode mode) { return mode == Mode::Other ? RaceMode::mixed : RaceMode(int(mode)); }

QString RaceEntryModel::modeText(Mode mode)
{
    const std::string_view raw = rawValue(raceMode(mode));
    return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
}

// Silent is 1 and picks "Without speaking"; Other goes through raceMode() and gets the label of
// mixed.
QString RaceEntryModel::modeLabel(Mode mode) { return modeLabels().value(int(raceMode(mode))); }

void RaceEntryModel::setMode(Mode mode)
{
    const std::optional<RaceSettings> s = settings();
    if (mode == Mode::Other || !s)
        return;
    s->setModeText(modeText(mode));
    emit settingsChanged();
}

QVariantList RaceEntryModel::modeValues()
{
    return {QVariant::fromValue(Mode::Speaking), QVariant::fromValue(Mode::Silent), QVariant::fromValue(Mode::Mixed)};
}

// The order must follow the enum, because modeLabel() uses the mode's number as index.
QStringList RaceEntryModel::modeLabels() { return {tr("With speaking"), tr("Without speaking"), tr("Mixed")}; }

bool RaceEntryModel::packageReady() const
{
    return m_env && m_env->services().models.state().is(ModelStoreState::Case::ready);
}

} // namespace quendal
