#pragma once
// What the lobby and matchmaking open the race screen with: the race the server started, the
// room's players at that moment, the learner's own id in the room and whether the learner comes
// back to a race already running. Equal over every field (the definition by its id).
#include <optional>
#include <string>
#include <vector>

#include "app/race/session/RaceOnline.h"
#include "core/race/RaceDefinition.h"
#include "core/race/RacePlayer.h"

namespace quendal {

class RaceClient;

struct RaceStart {
    RaceDefinition definition;
    std::vector<RacePlayer> players;
    std::string selfID;
    bool resume = false;

    // The definition's id, with "-resume" after it for a resumed start: a fresh and a resumed
    // start of one race are different navigation items.
    std::string id() const { return resume ? definition.id + "-resume" : definition.id; }

    // The race screen's link to the room of `client`, with the client's race start read now.
    RaceOnline online(RaceClient &client) const;

    friend bool operator==(const RaceStart &, const RaceStart &) = default;
};

} // namespace quendal
