/*
 * Turns an effect into the base name of its sound file; the star name alone carries a number,
 * taken from the clamped count, so stars 0 and 7 give sfx-star1 and sfx-star3.
 */
#include "core/road/GameSoundEffect.h"

#include <algorithm>

namespace quendal {

int GameSoundEffect::clampedStars() const { return std::clamp(stars, 1, 3); }

std::string GameSoundEffect::assetName() const
{
    switch (kind) {
    case Kind::star:
        return "sfx-star" + std::to_string(clampedStars());
    case Kind::open:
        return "sfx-open";
    case Kind::blocked:
        return "sfx-blocked";
    case Kind::go:
        return "sfx-go";
    case Kind::turn:
        return "sfx-turn";
    case Kind::heart:
        return "sfx-heart";
    case Kind::finish:
        return "sfx-finish";
    case Kind::button:
        return "sfx-button";
    }
    return "sfx-button";
}

} // namespace quendal
