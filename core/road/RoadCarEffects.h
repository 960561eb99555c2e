#pragma once
// The road frame's car (body, wheels, driver in its window, headlight, dust, shadow) and its
// effects: sparkles, dust and puff bursts, the ring and the flash at the current sign, confetti.
// It keeps the bursts already played and the one-shot particle emitters between frames.
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "core/road/RoadFramePass.h"

namespace quendal {

class RoadGates;
struct RoadFrameContext;

class RoadCarEffects : private RoadFramePass {
public:
    // `gates` tell where the current sign hangs. `driverNumber`: the driver picture, 1…3.
    RoadCarEffects(RoadSceneArt &art, SceneFrame &frame, SceneRandom &random, const RoadGates &gates,
                   int driverNumber);

    void setDriver(int driverNumber);
    int driver() const { return m_driver; }
    int oneShotEmitters() const { return int(m_oneShots.size()); }

    // Adds the car's sprites of one frame; `dtc` moves its dust on.
    void updateCar(const RoadFrameContext &c, double dtc);
    // Starts the bursts the state asks for and adds the effects' sprites of one frame.
    void updateEffects(const RoadFrameContext &c, double dtc);

private:
    using Ctx = RoadFrameContext;
    struct OneShot {
        ParticleEmitter emitter;
        std::uint32_t group;
        double age = 0;
        double lifespan;
    };

    ScenePoint currentSignCenter(const Ctx &c) const;
    void startOneShot(ParticleConfig config, double x, double y, double lifespan);
    void sparkle(const Ctx &c, ScenePoint at);
    void dustBurst(const Ctx &c, ScenePoint at);
    void startPuff(const Ctx &c, ScenePoint at);
    void confetti(const Ctx &c);

    const RoadGates &m_gates;
    int m_driver;
    ParticleEmitter m_dust;
    std::vector<OneShot> m_oneShots;
    std::uint32_t m_nextOneShot = Group::firstOneShot;
    std::set<double> m_handledBursts;
    std::optional<double> m_lastDriveStart;
    std::optional<double> m_lastFinish;
};

} // namespace quendal
