#pragma once
// The fixed colours of the race track scene and the cars' colours by name. Shared by the scene's
// frame model, the pictures the app draws for it (tags) and the race screens (car dots).
#include <string_view>

#include "core/scene/SceneSprite.h"

namespace quendal::racePalette {

inline constexpr SceneRgb sand{0.955f, 0.925f, 0.86f};
inline constexpr SceneRgb grass{0.72f, 0.80f, 0.62f};
inline constexpr float grassAlpha = 0.4f;
inline constexpr SceneRgb stream{0.70f, 0.82f, 0.90f};
inline constexpr float streamAlpha = 0.9f;
inline constexpr SceneRgb road{0.58f, 0.56f, 0.54f};
inline constexpr SceneRgb white{1, 1, 1};
inline constexpr SceneRgb kerb{0.85f, 0.25f, 0.22f};
inline constexpr SceneRgb accent{0.36f, 0.25f, 0.85f};
inline constexpr SceneRgb ink{0.12f, 0.10f, 0.09f};
inline constexpr SceneRgb cross{0.80f, 0.20f, 0.20f};
// The other racers' tag pill: its rim is 75 % white.
inline constexpr SceneRgb tagRim{0.75f, 0.75f, 0.75f};
inline constexpr float tagFillAlpha = 0.95f;

} // namespace quendal::racePalette

namespace quendal {

// The colour of a racer's car from its colour name; every unknown name (the ghost's "orange"
// among them) is orange.
constexpr SceneRgb raceColor(std::string_view name)
{
    if (name == "blue")
        return {0.15f, 0.39f, 0.85f};
    if (name == "red")
        return {0.80f, 0.22f, 0.22f};
    if (name == "green")
        return {0.13f, 0.56f, 0.31f};
    if (name == "amber")
        return {0.89f, 0.64f, 0.10f};
    if (name == "violet")
        return {0.36f, 0.25f, 0.85f};
    return {0.86f, 0.47f, 0.16f};
}

} // namespace quendal
