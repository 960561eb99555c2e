#pragma once
// The waits and limits of the race server. The defaults serve learners; tests shorten them.
#include <chrono>

namespace quendal::server {

struct ServerTiming {
    using ms = std::chrono::milliseconds;
    ms idle{60'000};            // a connection that sends nothing (not even a ping) is closed
    ms offlineGrace{30'000};    // a racer offline this long is out of the race, its lobby seat
                                // freed, its host role handed on
    ms abandoned{120'000};      // a room with nobody online this long is closed
    ms buildTimeout{15'000};    // a client asked to build a public race has this long to answer
    ms queueCountdown{15'000};  // matchmaking waits this long once two learners wait
    ms longestRace{30 * 60'000}; // a race still running after this gets its results
    ms tick{1'000};             // how often timeouts are checked and countdowns sent
};

struct ServerLimits {
    int maxFrameBytes = 64 * 1024;     // larger frames close the connection with 1009
    int messagesPerSecond = 20;        // more are dropped
    int floodPerSecond = 60;           // this many in a second closes the connection (1008)
    int seatsPerRoom = 6;
};

} // namespace quendal::server
