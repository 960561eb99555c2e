#pragma once
// What the road frame model's passes share: the sprite groups (the high half of a sprite's id),
// the art, the frame being drawn and the particles' seeded draws.
#include <cstdint>
#include <string>
#include <utility>

#include "core/road/RoadSceneArt.h"
#include "core/scene/ParticleEmitter.h"
#include "core/scene/SceneSprite.h"

namespace quendal {

struct RoadSpriteGroups {
    enum Group : std::uint32_t {
        sky = 1, clouds, birds, farTiles, midTiles, roadTiles, meadowTiles, meadowLowTiles, soil, grassFill,
        sunGlow, rays, hazeFar, hazeMid, carShadow, car, headlight, wheels, driverSprite, flash, ring,
        foreProps, props, propGlows, gateFrames, gateSignGlows, gateSigns, gateBarriers, gatePosts,
        floaters, dust, firstOneShot = 1000
    };
};

class RoadFramePass {
public:
    using Group = RoadSpriteGroups::Group;

protected:
    RoadFramePass(RoadSceneArt &art, SceneFrame &frame, SceneRandom &random)
        : m_art(art), m_frame(frame), m_random(random)
    {
    }

    // A sprite of `group` added to the frame.
    SceneSprite &add(Group group, std::uint32_t member, RoadTextureKind kind, std::string name, double z)
    {
        SceneSprite &s = m_frame.sprites.emplace_back();
        s.id = sceneSpriteId(group, member);
        s.texture = {int(kind), std::move(name)};
        s.z = z;
        return s;
    }

    RoadSceneArt &m_art;
    SceneFrame &m_frame;
    SceneRandom &m_random;
};

} // namespace quendal
