#pragma once
// The per-frame context the road frame model's passes share (private to the model and its passes).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/road/RoadSceneState.h"
#include "core/road/SceneNoise.h"
#include "core/road/Zone.h"
#include "core/scene/SceneSprite.h"

namespace quendal {

struct RoadFrameContext {
    double t; // now, seconds since 2001-01-01 UTC
    const RoadSceneState &s;
    SideLayout L;
    double P; // the car's position
    const Zone &zone;
    SceneRgb light; // the zone's light colour, 0…1
    SceneRgb haze;
    double night; // 1 in the night zone

    double w() const { return L.width; }
    double h() const { return L.height; }
    double sc() const { return L.s; }
    double scroll() const { return L.unit * std::max(P, 0.0); }
    // The sky band.
    double skyBand() const { return std::min(std::max(0.74 * (L.roadTop - L.top), 220 * L.s), 330 * L.s); }
};

inline SceneRgb hexRgb(std::uint32_t hex)
{
    return {float((hex >> 16) & 0xFF) / 255.f, float((hex >> 8) & 0xFF) / 255.f, float(hex & 0xFF) / 255.f};
}

inline double noise(long long slot, int salt) { return sceneNoise(slot, salt); }

} // namespace quendal
