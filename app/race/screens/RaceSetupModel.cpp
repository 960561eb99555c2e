/*
 * Backs the practice setup: picks go straight to RaceSettings, and start() reads them back from
 * there to build the race. The result is either a definition announced by raceReady or the
 * noContent note. Without an environment the picks are not stored and start() does nothing.
 */
#include "app/race/screens/RaceSetupModel.h"

#include "app/package/ModelStore.h"

namespace quendal {
RaceSetupModel::RaceSetupModel(QObject *parent) : RaceEntryModel(parent) {}

// Before the environment comes: the defaults, and a pick is not kept.
QString RaceSetupModel::levelName() const
{
    const std::optional<RaceSettings> s = settings();
    // Both branches pass through raceLevel, so a level text that names no level shows as A1.
    return QString::fromLatin1(rawValue(s ? s->level() : raceLevel(learnerLevel().toStdString())).data());
}

int RaceSetupModel::stations() const { return RaceEntryModel::stations(); }

void RaceSetupModel::setStations(int count)
{
    if (const std::optional<RaceSettings> s = settings())
        s->setStations(count);
    // Emitted even when nothing was stored, so that the view reads the value again and does not
    // keep showing a pick that was not kept.
    emit settingsChanged();
}

QString RaceSetupModel::focus() const { return RaceEntryModel::focus(); }

void RaceSetupModel::setFocus(const QString &raw)
{
    if (const std::optional<RaceSettings> s = settings())
        s->setFocusText(raw);
    emit settingsChanged();
}

QVariantList RaceSetupModel::stationChoices()
{
    QVariantList choices;
    for (int count : RaceSettings::kStationChoices)
        choices.append(count);
    return choices;
}

// Paired by position with focusLabels: a value added or moved here needs the same change there.
QStringList RaceSetupModel::focusValues()
{
    return {QStringLiteral("mixed"), QStringLiteral("vocabulary"), QStringLiteral("grammar")};
}

QStringList RaceSetupModel::focusLabels() { return {tr("Mixed"), tr("Vocabulary"), tr("Grammar")}; }

bool RaceSetupModel::canStart() const { return packageReady(); }

void RaceSetupModel::setNoContent(bool shown)
{
    if (m_noContent == shown)
        return;
    m_noContent = shown;
    emit noContentChanged();
}

void RaceSetupModel::start()
{
    if (!environment())
        return;
    // Relies on settings() having a value whenever there is an environment, which was checked just
    // above.
    const RaceSettings s = *settings();
    auto built = environment()->build(s.level(), s.stations(), s.mode(), s.focus());
    if (!built) {
        setNoContent(true);
        return;
    }
    // Stored before the signal, because a raceReady handler reads it through definition().
    m_definition = std::move(built);
    emit raceReady();
}

void RaceSetupModel::autoStart()
{
    // The environment is tested first, so a call that comes too early does not use up the run's
    // single start.
    if (!environment() || !settings()->takeStartHook(environment()->services().launch))
        return;
    m_hook = environment()->scheduler()->after(kStartHookDelay, [this] { start(); });
}

} // namespace quendal
