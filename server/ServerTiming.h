#pragma once
// The waits and limits of the race server. The defaults serve learners; tests shorten them.
#include <chrono>

#include "core/race/RaceLimits.h"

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
    ms tick{1'000};             // how often timeouts are checked and countdowns sent
    // Nobody answers faster: station n counts no sooner than n of these after the race start
    // (which the app spends on a countdown of about 5 s first). Claimed sooner, it waits.
    ms fastestStation{1'000};
};

struct ServerLimits {
    int maxFrameBytes = 64 * 1024;     // larger frames close the connection with 1009
    int messagesPerSecond = 20;        // more are dropped
    int floodPerSecond = 60;           // this many in a second closes the connection (1008)
    // Reads of a connection's socket in a second that close it (1008): pings are answered inside
    // the WebSocket and never reach us as messages, so a ping flood shows only as reads.
    int readsPerSecond = 100;
    int seatsPerRoom = 6;
    int maxStations = race::maxRaceStations; // a race definition with more (or none) is refused
    int maxUnsentBytes = 1 << 20;      // a connection that lets more pile up unread is dropped
    int connectionsPerAddress = 50;    // open connections from one address (an IPv6 /64); 0: no cap
};

} // namespace quendal::server
