#pragma once
// The race scene's sprite groups: the high half of a sprite's id.
#include <cstdint>

namespace quendal {

struct RaceSpriteGroups {
    enum Group : std::uint32_t {
        backdrop = 1, road, marks, stripes, badges, badgeLabels, cars, tags, ring, effects, firstConfetti = 1000
    };
};

} // namespace quendal
