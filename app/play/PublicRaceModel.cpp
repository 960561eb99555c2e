/*
 * Settles which level a public race uses and shows the league held there. The model stores nothing
 * itself: a pick goes to the settings, and settingsChanged makes the level, its index and the
 * league line be read again.
 */
#include "app/play/PublicRaceModel.h"

#include "app/race/client/RaceIdentity.h"
#include "core/race/RaceLeague.h"
#include "core/vocabulary/Levels.h"

namespace quendal {

PublicRaceModel::PublicRaceModel(QObject *parent) : RaceEntryModel(parent) {}

QString PublicRaceModel::level() const
{
    const std::optional<RaceSettings> s = settings();
    // An empty stored text counts as no pick, and the learner's level takes its place.
    const QString picked = s ? s->publicLevelText() : QString();
    return picked.isEmpty() ? learnerLevel() : picked;
}

void PublicRaceModel::setLevel(const QString &raw)
{
    if (const std::optional<RaceSettings> s = settings())
        s->setPublicLevelText(raw);
    emit settingsChanged();
}

QStringList PublicRaceModel::levels()
{
    QStringList out;
    for (CEFRLevel l : kAllLevels)
        out << QString::fromLatin1(rawValue(l).data(), qsizetype(rawValue(l).size()));
    return out;
}

QString PublicRaceModel::leagueLine() const
{
    const std::int64_t points =
        environment() ? RaceIdentity(environment()->services().settings).storedPoints(level(), environment()->services().learner.language()) : 0;
    // The view need not end in a null character, so its length is passed along.
    const std::string_view name = raceLeagueName(raceLeague(points));
    return QString::fromUtf8(name.data(), qsizetype(name.size())) + QStringLiteral(" \u00B7 ") + QString::number(points);
}

void PublicRaceModel::search()
{
    if (packageReady())
        emit searchRequested(level(), mode());
}

} // namespace quendal
