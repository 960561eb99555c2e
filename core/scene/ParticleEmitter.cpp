/*
 * Runs a particle effect in steps: advance moves the living particles, removes the expired ones
 * and then adds new ones, and appendSprites turns the survivors into sprites without changing
 * them. Position and config are public and read afresh on each call, so the owner may move the
 * emitter between steps. isDone tells when a limited emitter has nothing left to show.
 */
#include "core/scene/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace quendal {

namespace {

double draw(const ParticleValue &v, SceneRandom &random)
{
    // A fixed value takes nothing from the generator, so giving it a range shifts every later draw
    // of a seeded scene.
    if (v.range == 0)
        return v.value;
    const double u = std::uniform_real_distribution<double>(-0.5, 0.5)(random);
    return v.value + v.range * u;
}

} // namespace

ParticleEmitter::ParticleEmitter(ParticleConfig c) : config(std::move(c)) {}

void ParticleEmitter::advance(double dt, SceneRandom &random)
{
    if (dt <= 0)
        return;
    for (Particle &p : m_particles) {
        p.age += dt;
        p.vx += config.accelerationX * dt;
        p.vy += config.accelerationY * dt;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        p.alpha += config.alphaSpeed * dt;
        p.scale += config.scaleSpeed * dt;
        p.rotation += config.rotationSpeed * dt;
    }
    // Removal comes before the births, so a newborn is first aged and moved in the next step.
    std::erase_if(m_particles, [](const Particle &p) { return p.age >= p.lifetime; });

    // At 10 births a second and a step of 0.25 s, 2.5 are pending: 2 are born and 0.5 is carried,
    // so the next step gives 3.
    m_pending += config.birthRate * dt;
    int births = int(std::floor(m_pending));
    m_pending -= births;
    if (config.toEmit > 0)
        births = std::min(births, config.toEmit - m_emitted);
    for (int i = 0; i < births; ++i)
        birth(random);
}

void ParticleEmitter::birth(SceneRandom &random)
{
    Particle p{};
    p.serial = m_serial++;
    // The order of the draws from here on is part of a seeded replay; reordering them changes the
    // scene.
    p.lifetime = std::max(draw(config.lifetime, random), 0.0);
    const double angle = draw(config.angle, random);
    const double speed = draw(config.speed, random);
    p.vx = speed * std::cos(angle);
    p.vy = speed * std::sin(angle);
    p.x = draw({0, config.rangeX}, random);
    p.y = draw({0, config.rangeY}, random);
    // The frame of reference is fixed at birth: switching followsEmitter later would displace the
    // particles already alive.
    if (!config.followsEmitter) {
        p.x += x;
        p.y += y;
    }
    p.alpha = draw(config.alpha, random);
    p.scale = draw(config.scale, random);
    p.rotation = draw(config.rotation, random);
    // Counted even when the lifetime is 0 and no particle is kept; otherwise isDone could wait for
    // births that leave nothing behind.
    ++m_emitted;
    if (p.lifetime > 0)
        m_particles.push_back(p);
}

bool ParticleEmitter::isDone() const
{
    return config.toEmit > 0 && m_emitted >= config.toEmit && m_particles.empty();
}

void ParticleEmitter::appendSprites(std::vector<SceneSprite> &out, std::uint32_t group, double z) const
{
    for (const Particle &p : m_particles) {
        // Clamped for drawing only. The particle keeps its raw alpha, so one that starts below 0
        // with a positive alphaSpeed appears once it rises above 0.
        const double alpha = std::clamp(p.alpha, 0.0, 1.0);
        const double scale = std::max(p.scale, 0.0);
        if (alpha <= 0 || scale <= 0)
            continue;
        SceneSprite s;
        // Serials start at 0 in each emitter, so emitters drawn in the same frame need different
        // groups to keep their ids apart.
        s.id = sceneSpriteId(group, p.serial);
        s.texture = config.texture;
        s.x = config.followsEmitter ? x + p.x : p.x;
        s.y = config.followsEmitter ? y + p.y : p.y;
        s.width = config.textureWidth * scale;
        s.height = config.textureHeight * scale;
        s.rotation = p.rotation;
        s.colour = config.colour;
        s.colourBlend = config.colourBlend;
        s.alpha = float(alpha);
        s.z = z;
        s.blend = config.blend;
        out.push_back(std::move(s));
    }
}

} // namespace quendal
