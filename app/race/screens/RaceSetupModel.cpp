#include "app/race/screens/RaceSetupModel.h"

#include "app/package/ModelStore.h"

namespace quendal {
RaceSetupModel::RaceSetupModel(QObject *parent) : RaceEntryModel(parent) {}

QString RaceSetupModel::levelName() const { return QString::fromLatin1(rawValue(settings().level()).data()); }

int RaceSetupModel::stations() const { return int(settings().stations()); }

void RaceSetupModel::setStations(int count)
{
    settings().setStations(count);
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
    const RaceSettings s = settings();
    auto built = environment()->build(s.level(), s.stations(), s.mode(), s.focus());
    if (!built) {
        setNoContent(true);
        return;
    }
    m_definition = std::move(built);
    emit raceReady();
}

void RaceSetupModel::autoStart()
{
    if (!environment() || !RaceSettings::takeStartHook(environment()->services().launch))
        return;
    m_hook = environment()->scheduler()->after(kStartHookDelay, [this] { start(); });
}

} // namespace quendal
