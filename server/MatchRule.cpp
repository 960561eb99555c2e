/*
 * Decides from plain numbers when a pool becomes a room, and builds the message its learners see.
 * It keeps no state: the caller stores the returned deadline and passes it in again.
 */
#include "server/MatchRule.h"

#include <algorithm>

#include <QJsonArray>

#include "server/Racer.h"

namespace quendal::server::MatchRule {

QString poolKey(const Greeting &g)
{
    return g.lang + QLatin1Char('|') + g.level + QLatin1Char('|') + g.mode;
}

Step next(int waiting, qint64 deadline, qint64 now, const ServerTiming &timing, const ServerLimits &limits)
{
    // A full pool is tested first, so it never waits for a countdown.
    if (waiting >= limits.seatsPerRoom)
        return {limits.seatsPerRoom, -1};
    // Falling back to one learner also cancels a running countdown.
    if (waiting < 2)
        return {0, -1};
    if (deadline < 0)
        return {0, now + timing.queueCountdown.count()};
    if (now >= deadline)
        return {waiting, -1};
    return {0, deadline};
}

WireMessage announcement(const std::vector<MatchEntry> &entries, qint64 deadline, qint64 now)
{
    QJsonArray players;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const MatchEntry &e = entries[i];
        const Greeting &g = e.greeting;
        Racer r;
        // Numbers follow the position in the queue, so "w3" becomes "w2" when someone ahead
        // leaves.
        r.number = int(i) + 1;
        r.id = QStringLiteral("w%1").arg(r.number);
        r.name = g.name.isEmpty() ? QStringLiteral("Racer %1").arg(r.number) : g.name;
        r.color = QLatin1String(kRacerColors[i % std::size(kRacerColors)]);
        r.lane = int(i);
        r.build = g.build;
        r.country = g.country;
        r.league = e.league;
        players.append(r.toJson());
    }
    WireMessage m = WireMessage::make(protocol::type::queue);
    m.set(protocol::key::players, players);
    if (deadline >= 0) {
        const qint64 left = std::max<qint64>(0, deadline - now);
        // Rounds up to whole seconds: 2001 ms shows 3, and 0 appears only once the time is up.
        m.set(protocol::key::countdown, (left + 999) / 1000);
    }
    return m;
}

} // namespace quendal::server::MatchRule
