#pragma once
// The road's short sound effects, as a value: the key of the effect cache and the name of the
// effect's sound file among the built-in resources.
#include <compare>
#include <string>

namespace quendal {

struct GameSoundEffect {
    enum class Kind { star, open, blocked, go, turn, heart, finish, button };

    Kind kind = Kind::button;
    // The star count of a star effect (0 for every other kind); any value, clamped when used.
    int stars = 0;

    static GameSoundEffect star(int n) { return {Kind::star, n}; }
    static GameSoundEffect of(Kind kind) { return {kind, 0}; }

    // The star count the effect sounds: 1 … 3.
    int clampedStars() const;
    // "sfx-open" …, "sfx-star1" … "sfx-star3".
    std::string assetName() const;

    auto operator<=>(const GameSoundEffect &) const = default;
};

} // namespace quendal
