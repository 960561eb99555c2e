#pragma once
// The sound road's scene as a pure frame model: from the latest snapshot, the insets and the
// time it computes every sprite of one frame (sky, clouds, birds, parallax layers, haze, road
// and meadow strips, props, gates with signs and barriers, the car, particles, ring and flash)
// and the camera. It keeps only what the animation needs between frames: the zone shown, the
// smoothed inset and zoom and the frame statistics; its passes keep their own (RoadScenery,
// RoadGates, RoadCarEffects). Particle draws come from one seeded generator. Times:
// `frameSeconds` on the frame clock (monotonic), `now` in seconds since 2001-01-01 UTC (the
// snapshot's clock).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/road/RoadCarEffects.h"
#include "core/road/RoadFramePass.h"
#include "core/road/RoadGates.h"
#include "core/road/RoadSceneArt.h"
#include "core/road/RoadSceneState.h"
#include "core/road/RoadScenery.h"
#include "core/road/Zone.h"
#include "core/scene/ParticleEmitter.h"
#include "core/scene/SceneSprite.h"

namespace quendal {

struct RoadFrameContext;

class RoadFrameModel {
public:
    static constexpr double kFocusZoom = 1.035;
    static constexpr double kMaxStep = 0.1; // seconds of smoothing per frame at most

    // `driverNumber`: the driver picture, 1…3 (see driverNumber()).
    RoadFrameModel(RoadSceneArt &art, std::uint64_t seed, int driverNumber = 1);
    // Its passes draw into its frame with its generator: it stays where it was made.
    RoadFrameModel(const RoadFrameModel &) = delete;
    RoadFrameModel &operator=(const RoadFrameModel &) = delete;

    // The driver picture of the setting "driverSprite": 0 or none means 1; clamped to 1…3.
    static int driverNumber(std::optional<long long> stored);
    void setDriver(int driverNumber) { m_car.setDriver(driverNumber); }

    RoadSceneState state;
    double topInset = 0;
    double bottomInset = 0;
    void resize(double width, double height);
    // Receives the frame-rate line when a run pauses or finishes.
    std::function<void(const std::string &)> log;

    // One frame; nothing (the previous frame) while the scene is 1 point or less either way.
    const SceneFrame &frame(double frameSeconds, double now);
    const SceneFrame &lastFrame() const { return m_frame; }

    // The sign key behind a sign texture's name in the last frame; null when none.
    const SignKey *signKey(const std::string &textureName) const { return m_gates.signKey(textureName); }

    // Inspection, for tests.
    int shownRegion() const { return m_shownRegion; }
    double zoom() const { return m_zoom; }
    std::optional<double> shownBottom() const { return m_shownBottom; }
    int countedFrames() const { return m_frames; }
    std::vector<int> gateIndices() const { return m_gates.indices(); }
    int oneShotEmitters() const { return m_car.oneShotEmitters(); }
    int driver() const { return m_car.driver(); }

    // Sprite groups (the high half of a sprite's id).
    using Group = RoadSpriteGroups::Group;

private:
    SceneRandom m_random;
    double m_width = 0;
    double m_height = 0;
    SceneFrame m_frame;

    std::optional<double> m_shownBottom;
    double m_lastUpdate = 0;
    double m_zoom = 1;
    int m_shownRegion = -1;
    RoadScenery m_scenery;
    RoadGates m_gates;
    RoadCarEffects m_car;
    int m_frames = 0;
    int m_slowFrames = 0;
    double m_frameTime = 0;
    double m_worstFrame = 0;
    RoadPhase m_loggedPhase = RoadPhase::idle;

    void applyZone();
    void recordFrame(bool counted, double dt);
    void updateCamera(const RoadFrameContext &c, double dtc);
};

} // namespace quendal
