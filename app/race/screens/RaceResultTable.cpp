#include "app/race/screens/RaceResultTable.h"

#include <QVariantMap>

#include "app/race/screens/RaceColors.h"
#include "app/race/session/RaceGame.h"
#include "core/race/RaceTime.h"

namespace quendal {

QVariantList raceResultRows(const RaceGame &game)
{
    QVariantList rows;
    const int count = int(game.definition().stations.size());
    int place = 0;
    for (const auto &standing : game.standings()) {
        const auto &racer = standing.racer;
        const QString time = racer.finishTime ? QString::fromStdString(raceTime(*racer.finishTime))
                                              : QStringLiteral("%1/%2").arg(racer.progress).arg(count);
        rows.append(QVariantMap{{QStringLiteral("id"), QString::fromStdString(racer.id)},
                                {QStringLiteral("place"), ++place},
                                {QStringLiteral("name"), QString::fromStdString(standing.meta.name)},
                                {QStringLiteral("color"), raceQColor(standing.meta.color)},
                                {QStringLiteral("isSelf"), standing.meta.isSelf},
                                {QStringLiteral("mistakes"), racer.mistakes},
                                {QStringLiteral("time"), time}});
    }
    return rows;
}

} // namespace quendal
