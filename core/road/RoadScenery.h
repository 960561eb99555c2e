#pragma once
// The road frame's scenery: sky with sun, rays, clouds and birds; the distant and middle layers
// with haze and motes; the road and meadow strips in the zone's style (kept where they were
// while their picture is missing); foreground and roadside props, placed by a pure hash.
#include <string>
#include <vector>

#include "core/road/RoadFramePass.h"
#include "core/road/Zone.h"

namespace quendal {

struct RoadFrameContext;

class RoadScenery : private RoadFramePass {
public:
    RoadScenery(RoadSceneArt &art, SceneFrame &frame, SceneRandom &random);

    // The road and meadow strips of a zone of `kind`.
    void applyZone(Zone::Kind kind);
    // Adds the scenery's sprites of one frame; `dtc` moves the motes on.
    void draw(const RoadFrameContext &c, double dtc);

private:
    using Ctx = RoadFrameContext;

    void updateSky(const Ctx &c);
    void updateBackdrop(const Ctx &c, double dtc);
    void updateGround(const Ctx &c);
    void placeStrip(const Ctx &c, int strip, Group group, const std::string &texture, double top, double height,
                    double speed, double z);
    void updateForeProps(const Ctx &c, double baseY);
    void updateProps(const Ctx &c);

    std::string m_roadTexture, m_meadowTexture, m_meadowLowTexture;
    std::vector<SceneSprite> m_lastStrips[3]; // road, meadow, lower meadow: kept when their art is missing
    ParticleEmitter m_floaters;
};

// The roadside prop standing in slot `slot` of a zone, if any (none near a gate outside a preview,
// none where the noise says so; never the same row as the slot before).
const PropSpec *roadPropAt(const Zone &zone, long long slot, bool preview);

} // namespace quendal
