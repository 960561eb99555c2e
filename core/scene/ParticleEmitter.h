#pragma once
// A small particle emitter for sprite scenes: births at a rate (optionally a fixed number in all),
// each particle with its own lifetime, direction, speed, alpha, scale and spin drawn around the
// configured values, moved by a constant acceleration, fading and growing at constant speeds.
// Draws come from the generator it is handed, so a seeded generator replays a scene exactly.
#include <cstdint>
#include <random>
#include <vector>

#include "core/scene/SceneSprite.h"

namespace quendal {

using SceneRandom = std::mt19937_64;

// A value and the width of the range drawn around it (uniform in value ± range / 2).
struct ParticleValue {
    double value = 0;
    double range = 0;
};

struct ParticleConfig {
    SceneTextureRef texture;
    double textureWidth = 1; // points at scale 1
    double textureHeight = 1;
    double birthRate = 0;  // per second
    int toEmit = 0;        // particles in all; 0: no limit
    ParticleValue lifetime{1, 0}; // seconds
    ParticleValue angle;          // radians, counter-clockwise from +x
    ParticleValue speed;          // points per second
    double accelerationX = 0;
    double accelerationY = 0;
    ParticleValue alpha{1, 0};
    double alphaSpeed = 0; // per second
    ParticleValue scale{1, 0};
    double scaleSpeed = 0;
    ParticleValue rotation;
    double rotationSpeed = 0;
    double rangeX = 0; // births spread over a rectangle of this size around the emitter
    double rangeY = 0;
    SceneRgb colour{1, 1, 1};
    float colourBlend = 0;
    SceneBlend blend = SceneBlend::normal;
    // Particles move with the emitter (true) or stay where they were born in the scene.
    bool followsEmitter = true;
};

class ParticleEmitter {
public:
    explicit ParticleEmitter(ParticleConfig config = {});

    ParticleConfig config;
    double x = 0; // the emitter's position in the scene
    double y = 0;

    // Ages, moves and retires the particles by `dt` seconds, then gives birth for that time.
    void advance(double dt, SceneRandom &random);
    // All particles given (`toEmit` reached) and gone.
    bool isDone() const;
    int liveCount() const { return int(m_particles.size()); }
    // The particles as sprites at `z`; each keeps the id group + its birth number.
    void appendSprites(std::vector<SceneSprite> &out, std::uint32_t group, double z) const;

private:
    struct Particle {
        std::uint32_t serial;
        double age, lifetime;
        double x, y, vx, vy; // relative to the emitter when it follows, else in the scene
        double alpha, scale, rotation;
    };
    std::vector<Particle> m_particles;
    double m_pending = 0; // fractional births carried to the next step
    int m_emitted = 0;
    std::uint32_t m_serial = 0;

    void birth(SceneRandom &random);
};

} // namespace quendal
