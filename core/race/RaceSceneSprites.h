#pragma once
// Sprite makers the race scene's drawing shares (private to its .cpp files).
#include <cmath>
#include <string>
#include <vector>

#include "core/race/RaceSceneArt.h"
#include "core/scene/SceneSprite.h"

namespace quendal::raceSprites {

// The sizes of the atlas pictures, in points: each shape with its outline.
inline constexpr double kCarBodyWidth = 27, kCarBodyHeight = 13.5;    // 26 x 12.5, 1 pt rim
inline constexpr double kWindscreenWidth = 5.2, kWindscreenHeight = 8.25;
inline constexpr double kRearWidth = 2.6, kRearHeight = 7;
inline constexpr double kRingSize = 43.6;                              // radius 20.8, 2 pt line
inline constexpr double kChevronWidth = 10.5, kChevronHeight = 16.5;   // 2.5 pt line, round caps
inline constexpr double kChevronAnchorX = 7.25 / 10.5;                 // the path's origin
inline constexpr double kConfettiWidth = 8, kConfettiHeight = 12;

inline SceneSprite shape(std::uint64_t id, SceneRgb colour, float alpha, double z)
{
    SceneSprite s;
    s.id = id;
    s.colour = colour;
    s.colourBlend = 1;
    s.alpha = alpha;
    s.z = z;
    return s;
}

// A plain rectangle centred at (x, y), turned by `rotation`.
inline SceneSprite rect(std::uint64_t id, double x, double y, double w, double h, double rotation, SceneRgb colour,
                        float alpha, double z)
{
    SceneSprite s = shape(id, colour, alpha, z);
    s.x = x;
    s.y = y;
    s.width = w;
    s.height = h;
    s.rotation = rotation;
    return s;
}

inline SceneSprite atlas(std::uint64_t id, const char *name, double x, double y, double w, double h, SceneRgb colour,
                         float alpha, double z)
{
    SceneSprite s = rect(id, x, y, w, h, 0, colour, alpha, z);
    s.texture = {int(RaceTextureKind::atlas), name};
    return s;
}

// `p` turned by `angle` and moved to (x, y).
inline ScenePoint turned(double x, double y, double angle, double px, double py)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return {x + c * px - s * py, y + s * px + c * py};
}

} // namespace quendal::raceSprites
