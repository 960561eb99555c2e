#pragma once
// What rooms and the matchmaking queue share: the clock, the points, the timing, and who hears
// of finished races.
#include <functional>
#include <vector>

#include <QString>

#include "server/PointsStore.h"
#include "server/ServerTiming.h"

namespace quendal {
class Clock;
}

namespace quendal::server {

// The points a finished race gave, per racer (for logs, tests and benchmarks).
struct RaceOutcome {
    struct Entry {
        QString token;
        int place = 0;
        bool finished = false;
        int delta = 0;      // as stored: 0 when the store failed
        qint64 total = 0;
        bool stored = true; // false: the store failed, the racer was told nothing
    };
    QString code;
    QString statsKey;
    int field = 0;
    std::vector<Entry> entries;
};

struct RoomContext {
    const Clock &clock;
    PointsStore &points;
    ServerTiming timing;
    ServerLimits limits;
    std::function<void(const RaceOutcome &)> onOutcome;
    // A room changed outside the messages and ticks that reach it (the store answered later).
    std::function<void(const QString &code)> roomChanged;
    // What each token may still win (none: no bound).
    PointsBudget *budget = nullptr;

    // Milliseconds of the wall clock, as "startedAt" and "now" carry them.
    qint64 wallMs() const;
    // Monotonic milliseconds, for timeouts.
    qint64 monoMs() const;
};

} // namespace quendal::server
