#pragma once
// Deleting the learner's race points: one exchange on a race client of its own, so no screen's
// connection is touched; the device's identity changes only when the server confirms.
#include <QFuture>
#include <QString>

#include "app/foundation/time/Clock.h"
#include "app/foundation/time/Scheduler.h"
#include "app/race/client/RaceSocket.h"

namespace quendal {

class AppSettings;

class RacePointsReset {
public:
    // Asks the server at `server` to delete the learner's points; when it confirms, the device
    // gets a new race token and forgets its stored points. Resolves to whether the server
    // confirmed (polled every 0.2 s, at most 40 times).
    // The token is read from, and the new one and the forgotten points written to, `settings`.
    static QFuture<bool> start(const QString &server, AppSettings &settings);
    static QFuture<bool> start(const QString &server, AppSettings &settings, Scheduler &scheduler, const Clock &clock,
                               RaceSocketFactory sockets);
};

} // namespace quendal
