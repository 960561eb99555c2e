/*
 * Steps a particle emitter through simulated time and checks what it holds and what it draws. Each
 * test fills a configuration, advances the emitter with a random source it owns, then reads the
 * live count or the appended sprites. As time and randomness both come from the caller, births,
 * deaths and replays can be predicted exactly.
 */
#include <gtest/gtest.h>

#include "core/scene/ParticleEmitter.h"

using namespace quendal;

namespace {

ParticleConfig burst(int count)
{
    ParticleConfig c;
    c.texture = {0, "spark"};
    c.textureWidth = 10;
    c.textureHeight = 10;
    c.toEmit = count;
    // Thirty times the count per second spends the whole budget in 1/30 s: 18 particles at 540 per
    // second are 9 for each step of 1/60 s.
    c.birthRate = 30.0 * count;
    c.lifetime = {1, 0.4};
    c.angle = {0, 6.28};
    c.speed = {100, 50};
    c.accelerationY = -300;
    c.alphaSpeed = -0.9;
    return c;
}

std::vector<SceneSprite> sprites(const ParticleEmitter &e)
{
    std::vector<SceneSprite> out;
    e.appendSprites(out, 7, 900);
    return out;
}

} // namespace

TEST(ParticleEmitter, GivesItsCountWithinAThirtiethOfASecondThenEndsWhenAllHaveDied)
{
    SceneRandom random(1);
    ParticleEmitter e(burst(18));
    e.advance(1.0 / 60, random);
    EXPECT_EQ(e.liveCount(), 9);
    e.advance(1.0 / 60, random);
    EXPECT_EQ(e.liveCount(), 18);
    for (int i = 0; i < 30; ++i)
        e.advance(1.0 / 60, random);
    EXPECT_EQ(e.liveCount(), 18) << "no more than the count";
    EXPECT_FALSE(e.isDone()) << "lifetimes run 0.8 … 1.2 s";
    // These steps bring the clock to 82/60, about 1.37 s. The last births came by 0.03 s and live
    // at most 1.2 s, so none can remain.
    for (int i = 0; i < 50; ++i)
        e.advance(1.0 / 60, random);
    EXPECT_TRUE(e.isDone());
    EXPECT_TRUE(sprites(e).empty());
}

TEST(ParticleEmitter, TheSameSeedReplaysTheSameParticles)
{
    const auto run = [](std::uint64_t seed) {
        SceneRandom random(seed);
        ParticleEmitter e(burst(10));
        for (int i = 0; i < 10; ++i)
            e.advance(1.0 / 60, random);
        return sprites(e);
    };
    EXPECT_EQ(run(5), run(5));
    EXPECT_NE(run(5), run(6));
}

TEST(ParticleEmitter, ParticlesFollowTheEmitterOrStayWhereTheyWereBorn)
{
    for (const bool follows : {true, false}) {
        ParticleConfig c;
        c.birthRate = 60;
        c.lifetime = {5, 0};
        c.followsEmitter = follows;
        SceneRandom random(3);
        ParticleEmitter e(c);
        e.x = 10;
        e.advance(1.0 / 60, random);
        e.x = 50; // the emitter moves on
        // At 60 births per second this short step adds 0.06 of a particle, so the single sprite
        // expected below is still the first one.
        e.advance(0.001, random);
        const auto out = sprites(e);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_DOUBLE_EQ(out[0].x, follows ? 50 : 10) << follows;
        EXPECT_EQ(out[0].id, sceneSpriteId(7, 0));
    }
}

TEST(ParticleEmitter, FadedOrShrunkParticlesAreNotDrawn)
{
    ParticleConfig c;
    c.birthRate = 60;
    c.lifetime = {10, 0};
    c.alpha = {0.5, 0};
    c.alphaSpeed = -1;
    SceneRandom random(3);
    ParticleEmitter e(c);
    e.advance(1.0 / 60, random);
    ASSERT_EQ(sprites(e).size(), 1u);
    EXPECT_NEAR(sprites(e)[0].alpha, 0.5, 1e-6);
    // Without this the next step would bring new, visible particles and the list would not be
    // empty.
    e.config.birthRate = 0;
    // Alpha falls from 0.5 to -0.1 while the lifetime is 10 s, so the particle still counts as
    // live but gives no sprite.
    e.advance(0.6, random);
    EXPECT_EQ(e.liveCount(), 1);
    EXPECT_TRUE(sprites(e).empty());
}
