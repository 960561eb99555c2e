/*
 * Turns a round's standings into display rows, keeping the order they come in.
 */
#include "app/race/screens/RaceResultTable.h"

#include "app/race/screens/RaceColors.h"
#include "app/race/session/RaceGame.h"
#include "core/race/RaceTime.h"

namespace quendal {

QList<RaceResultRow> raceResultRows(const RaceGame &game)
{
    QList<RaceResultRow> rows;
    const int count = int(game.definition().stations.size());
    int place = 0;
    for (const auto &standing : game.standings()) {
        const auto &racer = standing.racer;
        // Without a finish time the row shows progress: 7 of 20 stations reads "7/20".
        const QString time = racer.finishTime ? QString::fromStdString(raceTime(*racer.finishTime))
                                              : QStringLiteral("%1/%2").arg(racer.progress).arg(count);
        // Places count up from 1 by position, so equal times still get different places.
        rows.append(RaceResultRow{QString::fromStdString(racer.id), ++place, QString::fromStdString(standing.meta.name),
                                  raceQColor(standing.meta.color), standing.meta.isSelf, racer.mistakes, time});
    }
    return rows;
}

} // namespace quendal
