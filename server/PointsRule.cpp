/*
 * Turns a finishing place into points and a total into a league name, without any state.
 */
#include "server/PointsRule.h"

namespace quendal::server {

int PointsRule::delta(int place, int field, bool finished)
{
    if (!finished || field < 2 || place < 1 || place > field)
        return 0;
    // Third of six wins 10 * (6 - 3 + 1) = 40.
    return kPerRacerBehind * (field - place + 1);
}

QString PointsRule::league(qint64 total)
{
    // Tested from the top down, so the first threshold reached decides.
    if (total >= 2000)
        return QStringLiteral("diamond");
    if (total >= 1000)
        return QStringLiteral("platinum");
    if (total >= 500)
        return QStringLiteral("gold");
    if (total >= 200)
        return QStringLiteral("silver");
    return QStringLiteral("bronze");
}

} // namespace quendal::server
