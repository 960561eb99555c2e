#pragma once
// The link of a race round to a server room, as the lobby or matchmaking hands it to the race
// screen: who the learner is in the room, the players when the screen opened, the server's race
// start and whether the learner returns to a race already running. The race client stays
// outside: RaceOnlineLink makes this link from it and attaches the round to it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/race/RacePlayer.h"
#include "core/time/Instant.h"

namespace quendal {

struct RaceOnline {
    std::string selfID;
    std::vector<RacePlayer> players;
    // The race start on the device clock, when known.
    std::optional<Instant> raceStart;
    bool resume = false;
    // Whether the own client is the room's host now (asked when a rematch is decided); empty:
    // not the host.
    std::function<bool()> isHost;
};

} // namespace quendal
