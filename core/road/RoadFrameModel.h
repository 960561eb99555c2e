#pragma once
// The sound road's scene as a pure frame model: from the latest snapshot, the insets and the
// time it computes every sprite of one frame (sky, clouds, birds, parallax layers, haze, road
// and meadow strips, props, gates with signs and barriers, the car, particles, ring and flash)
// and the camera. It keeps only what the animation needs between frames: the zone shown, the
// smoothed inset and zoom, the gates' sign keys, the bursts already played, the particle
// emitters and the frame statistics. Scenery is placed by a pure hash; particle draws come from
// a seeded generator. Times: `frameSeconds` on the frame clock (monotonic), `now` in seconds
// since 2001-01-01 UTC (the snapshot's clock).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/road/RoadSceneArt.h"
#include "core/road/RoadSceneState.h"
#include "core/road/Zone.h"
#include "core/scene/ParticleEmitter.h"
#include "core/scene/SceneSprite.h"

namespace quendal {

class RoadFrameModel {
public:
    static constexpr double kFocusZoom = 1.035;
    static constexpr double kMaxStep = 0.1; // seconds of smoothing per frame at most

    // `driverNumber`: the driver picture, 1…3 (see driverNumber()).
    RoadFrameModel(RoadSceneArt &art, std::uint64_t seed, int driverNumber = 1);

    // The driver picture of the setting "driverSprite": 0 or none means 1; clamped to 1…3.
    static int driverNumber(std::optional<long long> stored);
    void setDriver(int driverNumber);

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
    const SignKey *signKey(const std::string &textureName) const;

    // Inspection, for tests.
    int shownRegion() const { return m_shownRegion; }
    double zoom() const { return m_zoom; }
    std::optional<double> shownBottom() const { return m_shownBottom; }
    int countedFrames() const { return m_frames; }
    std::vector<int> gateIndices() const;
    int oneShotEmitters() const { return int(m_oneShots.size()); }
    int driver() const { return m_driver; }

    // Sprite groups (the high half of a sprite's id).
    enum Group : std::uint32_t {
        sky = 1, clouds, birds, farTiles, midTiles, roadTiles, meadowTiles, meadowLowTiles, soil, grassFill,
        sunGlow, rays, hazeFar, hazeMid, carShadow, car, headlight, wheels, driverSprite, flash, ring,
        foreProps, props, propGlows, gateFrames, gateSignGlows, gateSigns, gateBarriers, gatePosts,
        floaters, dust, firstOneShot = 1000
    };

private:
    struct Ctx;
    struct Gate {
        bool isFinish = false;
        std::string frameTexture;
        GateGeometry geometry;
        std::optional<SignKey> signKey;
        std::string signName; // the texture name standing for signKey
        ArtSize signSize;
        ScenePoint signCenter;
    };
    struct OneShot {
        ParticleEmitter emitter;
        std::uint32_t group;
        double age = 0;
        double lifespan;
    };

    RoadSceneArt &m_art;
    SceneRandom m_random;
    int m_driver;
    double m_width = 0;
    double m_height = 0;
    SceneFrame m_frame;

    std::optional<double> m_shownBottom;
    double m_lastUpdate = 0;
    double m_zoom = 1;
    int m_shownRegion = -1;
    std::string m_roadTexture, m_meadowTexture, m_meadowLowTexture;
    std::map<int, Gate> m_gates;
    std::map<std::string, SignKey> m_signNames;
    std::uint64_t m_signSerial = 0;
    std::vector<SceneSprite> m_lastStrips[3]; // road, meadow, lower meadow: kept when their art is missing
    ParticleEmitter m_floaters;
    ParticleEmitter m_dust;
    std::vector<OneShot> m_oneShots;
    std::uint32_t m_nextOneShot = firstOneShot;
    std::set<double> m_handledBursts;
    std::optional<double> m_lastDriveStart;
    std::optional<double> m_lastFinish;
    int m_frames = 0;
    int m_slowFrames = 0;
    double m_frameTime = 0;
    double m_worstFrame = 0;
    RoadPhase m_loggedPhase = RoadPhase::idle;

    SceneSprite &add(Group group, std::uint32_t member, RoadTextureKind kind, std::string name, double z);
    void applyZone();
    void recordFrame(bool counted, double dt);
    void updateCamera(const Ctx &c, double dtc);

    void updateSky(const Ctx &c);
    void updateBackdrop(const Ctx &c, double dtc);
    void updateGround(const Ctx &c);
    void placeStrip(const Ctx &c, int strip, Group group, const std::string &texture, double top, double height,
                    double speed, double z);
    void updateForeProps(const Ctx &c, double baseY);
    void updateProps(const Ctx &c);

    void updateGates(const Ctx &c);
    Gate makeGate(const Ctx &c, bool isFinish);
    void updateGate(const Ctx &c, Gate &gate, int index, double x);
    void updateCar(const Ctx &c, double dtc);
    void updateEffects(const Ctx &c, double dtc);
    ScenePoint currentSignCenter(const Ctx &c) const;
    void startOneShot(ParticleConfig config, double x, double y, double lifespan);
    void sparkle(const Ctx &c, ScenePoint at);
    void dustBurst(const Ctx &c, ScenePoint at);
    void startPuff(const Ctx &c, ScenePoint at);
    void confetti(const Ctx &c);
};

// The roadside prop standing in slot `slot` of a zone, if any (none near a gate outside a preview,
// none where the noise says so; never the same row as the slot before).
const PropSpec *roadPropAt(const Zone &zone, long long slot, bool preview);

} // namespace quendal
