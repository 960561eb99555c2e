#pragma once
// The waits and limits of the race server. The defaults serve learners; tests shorten them.
#include <chrono>

#include "core/race/RaceLimits.h"
#include "server/PointsBudget.h"
#include "server/RaceDefinitionCheck.h"

namespace quendal::server {

struct ServerTiming {
    using ms = std::chrono::milliseconds;
    ms idle{60'000};            // a connection that sends nothing (not even a ping) is closed
    ms greeting{5'000};         // a connection that has not greeted by then is closed (1008)
    ms offlineGrace{30'000};    // a racer offline this long is out of the race, its lobby seat
                                // freed, its host role handed on
    ms abandoned{120'000};      // a room with nobody online this long is closed
    ms buildTimeout{15'000};    // a client asked to build a public race has this long to answer
    ms queueCountdown{15'000};  // matchmaking waits this long once two learners wait
    ms longestRace{30 * 60'000}; // a race still running after this gets its results
    // Once someone finished, a race whose other racers have neither advanced nor made a mistake
    // for this long ends (the longest honest stay at one station is well under it).
    ms stalled{60'000};
    ms tick{1'000};             // how often timeouts are checked and countdowns sent
    // Nobody answers faster: station n counts no sooner than n of these after the race start
    // (which the app spends on a countdown of about 5 s first). Claimed sooner, it waits.
    ms fastestStation{1'000};
    // Before the first station the app counts down (2.3 s, then 3, 2, 1 at 0.8 s each): nobody
    // passes station n sooner than this plus n stations after the start, so the shortest race the
    // app builds (five stations) takes at least 9 s.
    ms leadIn{4'000};
};

struct ServerLimits {
    int maxFrameBytes = 64 * 1024;     // larger frames close the connection with 1009
    int messagesPerSecond = 20;        // more are dropped
    int floodPerSecond = 60;           // this many in a second closes the connection (1008)
    // Reads of a connection's socket in a second that close it (1008): pings are answered inside
    // the WebSocket and never reach us as messages, so a ping flood shows only as reads.
    int readsPerSecond = 100;
    int seatsPerRoom = 6;
    // What a race definition may hold: more (or another shape) is refused with "bad_race".
    DefinitionBounds definitions{race::minRaceStations, race::maxRaceStations};
    PointsBounds points; // what one token may win in an hour
    int maxUnsentBytes = 1 << 20;      // a connection that lets more pile up unread is dropped
    int connectionsPerAddress = 50;    // open connections from one address (an IPv6 /64); 0: no cap
    // Private rooms one address has open, hung up on or not (a room outlives its connections by
    // minutes); 0: no cap.
    int roomsPerAddress = 25;
    // Failed joins of all addresses (and instances) in one second after which every join waits
    // for the next second: guessing then finds one of a thousand open rooms about every ten hours.
    int failedJoinsPerSecond = 5;
};

} // namespace quendal::server
