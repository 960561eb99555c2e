#pragma once
// A race game that records what the client hands it.
#include <string>
#include <vector>

#include "app/race/client/RaceGameLink.h"

namespace quendal::testing {

class RecordingRaceGame final : public RaceGameLink {
public:
    void handle(const RaceMessage &m) override { handled.push_back(m.t); }
    void sync(const std::vector<RacePlayer> &players) override { synced.push_back(players.size()); }
    std::vector<std::string> handled;
    std::vector<std::size_t> synced; // the number of racers of each sync
};

} // namespace quendal::testing
