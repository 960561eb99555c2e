#pragma once
// A racer as a room reports it, for race tests: named by its id, red, in `lane`.
#include <cstdint>
#include <string>

#include "core/race/RacePlayer.h"

namespace quendal::test {

inline RacePlayer racePlayer(std::string id, std::int64_t lane, bool online = true)
{
    RacePlayer p;
    p.id = std::move(id);
    p.name = p.id;
    p.color = "red";
    p.lane = lane;
    p.online = online;
    return p;
}

} // namespace quendal::test
