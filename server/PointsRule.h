#pragma once
// How many race points a racer wins, and the league tier of a total.
//
// A race with at least two racers gives every racer who reached the finish 10 points for each
// racer placed at or behind them: the winner of six wins 60, the last of six 10, the winner of
// two 20. Racers who did not finish (they left, lost the connection or the host ended the race)
// and anyone racing alone win nothing. Totals never fall.
#include <QString>

namespace quendal::server {

struct PointsRule {
    static constexpr int kPerRacerBehind = 10;

    // place counts from 1; field is the number of racers the race started with.
    static int delta(int place, int field, bool finished);
    // "bronze" below 200, "silver" from 200, "gold" from 500, "platinum" from 1000, "diamond"
    // from 2000.
    static QString league(qint64 total);
};

} // namespace quendal::server
