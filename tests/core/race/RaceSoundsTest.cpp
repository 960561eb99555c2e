/*
 * Checks the race sound effects at the level of raw samples: their length, range, envelope and
 * caching. synthesize and tone return fresh samples, while samples hands out a stored result and
 * synthesisCount tells how often one had to be made. That counter is shared by the whole process,
 * so the cache test compares readings instead of expecting a fixed number.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/race/RaceSounds.h"

using namespace quendal;

TEST(RaceSounds, EffectsHaveTheirExactSampleCounts)
{
    const std::pair<RaceSoundEffect, std::size_t> cases[] = {
        {RaceSoundEffect::horn, 9920},   {RaceSoundEffect::right, 4000},         {RaceSoundEffect::wrong, 3520},
        {RaceSoundEffect::finish, 9600}, {RaceSoundEffect::fanfare, 25440},      {RaceSoundEffect::fanfareShort, 10880},
        {RaceSoundEffect::tick, 1920},   {RaceSoundEffect::go, 7200},            {RaceSoundEffect::pop, 960}};
    for (const auto &[effect, count] : cases) {
        const auto samples = RaceSounds::synthesize(effect);
        EXPECT_EQ(samples.size(), count) << RaceSounds::name(effect);
        for (float s : samples)
            ASSERT_TRUE(std::isfinite(s) && std::abs(s) <= 1.0f) << RaceSounds::name(effect);
    }
}

TEST(RaceSounds, ToneStartsSilentRisesOver12msAndFadesOutToTheEnd)
{
    const RaceSounds::Partial partial[] = {{1000, 1.0}};
    // 1600 samples last 0.1 s at 16 samples per millisecond, so index 96 is 6 ms, 800 is 50 ms and
    // 1200 is 75 ms.
    const auto tone = RaceSounds::tone(1600, 0.05, partial, 1, 1);
    EXPECT_EQ(tone[0], 0.0f);
    // At 6 ms the attack is one half: 0.5 × sin(2π × 1000 × 0.006).
    EXPECT_NEAR(tone[96], 0.5 * std::sin(2 * M_PI * 1000 * 0.006), 1e-4);
    // Past the attack and before the release the tone has its full amplitude.
    EXPECT_NEAR(tone[800], std::sin(2 * M_PI * 1000 * 0.05), 1e-3);
    // Release: the last 0.05 s (800 samples) fade linearly; the last sample is almost silent.
    EXPECT_NEAR(tone[1200], (0.1 - 0.075) / 0.05 * std::sin(2 * M_PI * 1000 * 0.075), 1e-3);
    EXPECT_LT(std::abs(tone.back()), 0.002f);
}

TEST(RaceSounds, HornIsTwoHonksAroundSixtyMillisecondsOfSilence)
{
    const auto horn = RaceSounds::synthesize(RaceSoundEffect::horn);
    for (std::size_t i = 3520; i < 3520 + 960; ++i)
        ASSERT_EQ(horn[i], 0.0f) << i;
    // Index 4780 lies 300 samples (about 19 ms) into the second honk, away from its silent first
    // sample.
    EXPECT_NE(horn[3520 + 960 + 300], 0.0f);
    EXPECT_NE(horn[1000], 0.0f);
}

TEST(RaceSounds, SamplesAreSynthesisedOnceAndCached)
{
    const int before = RaceSounds::synthesisCount();
    const auto &first = RaceSounds::samples(RaceSoundEffect::pop);
    const int afterFirst = RaceSounds::synthesisCount();
    const auto &second = RaceSounds::samples(RaceSoundEffect::pop);
    // An earlier caller in the same process may already have filled the cache, so the first
    // request adds 0 or 1.
    EXPECT_LE(afterFirst - before, 1);
    EXPECT_EQ(RaceSounds::synthesisCount(), afterFirst);
    // Equal addresses show that both calls refer to one stored object, not to two equal copies.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first, RaceSounds::synthesize(RaceSoundEffect::pop));
}
