/*
 * Renders each sound effect to a vector of float samples and checks its length, its asset name and
 * its level, with no playback involved. Pitch is judged by counting sign changes, and two effects
 * are rebuilt from the lower-level tones, whoosh and mix calls and compared sample for sample.
 * That exact comparison works only while synthesis is deterministic, so a change of rounding or of
 * the order of arithmetic can fail these tests without an audible difference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/road/GameSoundSynth.h"

using namespace quendal;
using Kind = GameSoundEffect::Kind;

namespace {

struct EffectCase {
    GameSoundEffect effect;
    std::size_t samples;
    const char *asset;
};

// Zero crossings per second over a stretch, about twice the pitch of a clean tone.
double crossingsPerSecond(const std::vector<float> &s, std::size_t from, std::size_t to)
{
    // A sample of exactly 0 counts as not negative, so a path from negative through 0 to positive
    // is one crossing, not two.
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        crossings += (s[i - 1] < 0) != (s[i] < 0);
    // The cast makes the division floating point. In a stretch of 3600 samples at 44100 Hz, one
    // crossing is worth 12.25 per second, which sets how fine a tolerance can be.
    return crossings * GameSoundSynth::kSampleRate / static_cast<double>(to - from);
}

} // namespace

TEST(GameSoundSynth, EveryEffectHasItsLengthAndAssetName)
{
    // The lengths are exact sample counts. A star lasts 0.32 s, which is 14112 samples at 44100
    // Hz, plus the one sample after the note, so 14113. Star counts outside 1 to 3 share the asset
    // of the nearest valid count.
    const EffectCase cases[] = {
        {GameSoundEffect::of(Kind::open), 33958, "sfx-open"},
        {GameSoundEffect::of(Kind::blocked), 17200, "sfx-blocked"},
        {GameSoundEffect::of(Kind::go), 24255, "sfx-go"},
        {GameSoundEffect::of(Kind::turn), 7939, "sfx-turn"},
        {GameSoundEffect::of(Kind::heart), 23815, "sfx-heart"},
        {GameSoundEffect::of(Kind::finish), 52480, "sfx-finish"},
        {GameSoundEffect::of(Kind::button), 2206, "sfx-button"},
        {GameSoundEffect::star(-2), 14113, "sfx-star1"},
        {GameSoundEffect::star(0), 14113, "sfx-star1"},
        {GameSoundEffect::star(1), 14113, "sfx-star1"},
        {GameSoundEffect::star(2), 14113, "sfx-star2"},
        {GameSoundEffect::star(3), 14113, "sfx-star3"},
        {GameSoundEffect::star(7), 14113, "sfx-star3"},
    };
    for (const auto &c : cases) {
        // Adds the asset name to failure messages, since all cases run through the same
        // expectations.
        SCOPED_TRACE(c.asset);
        const auto samples = GameSoundSynth::synthesize(c.effect);
        EXPECT_EQ(samples.size(), c.samples);
        EXPECT_EQ(c.effect.assetName(), c.asset);
        // Audible, finite and well inside full scale.
        const float peak = std::ranges::max(samples, {}, [](float v) { return std::fabs(v); });
        // The projection only steers the comparison: max returns the element itself with its sign,
        // so the absolute value has to be taken again.
        EXPECT_GT(std::fabs(peak), 0.01f);
        EXPECT_LT(std::fabs(peak), 0.5f);
        // Checked apart from the peak, because comparisons with NaN are false and the maximum
        // could pass over one.
        EXPECT_TRUE(std::ranges::all_of(samples, [](float v) { return std::isfinite(v); }));
    }
}

TEST(GameSoundSynth, StarCountsAreClampedToOneToThree)
{
    EXPECT_EQ(GameSoundSynth::synthesize(GameSoundEffect::star(0)), GameSoundSynth::synthesize(GameSoundEffect::star(1)));
    EXPECT_EQ(GameSoundSynth::synthesize(GameSoundEffect::star(7)), GameSoundSynth::synthesize(GameSoundEffect::star(3)));
    // Without this, a synthesizer that gave every star count the same sound would pass the two
    // checks above.
    EXPECT_NE(GameSoundSynth::synthesize(GameSoundEffect::star(1)), GameSoundSynth::synthesize(GameSoundEffect::star(2)));
    // star(0) is the tone at 1046.5 Hz with its octave.
    const GameSoundSynth::Note notes[] = {{1046.5, 0, 0.32}, {2093.0, 0.02, 0.22}};
    EXPECT_EQ(GameSoundSynth::synthesize(GameSoundEffect::star(0)),
              GameSoundSynth::tones(notes, GameSoundSynth::kSampleRate, 0.09, 0.25, 0.008));
}

TEST(GameSoundSynth, TonesFollowTheirNotes)
{
    const auto turn = GameSoundSynth::synthesize(GameSoundEffect::of(Kind::turn));
    EXPECT_EQ(turn.front(), 0.0f);              // silent at its start (sine and attack at 0)
    EXPECT_EQ(turn.back(), 0.0f);               // the one sample after the note
    // The 3600 samples hold about 144 crossings of an 880 Hz tone, so the tolerance of 60 per
    // second allows roughly five crossings either way.
    EXPECT_NEAR(crossingsPerSecond(turn, 400, 4000), 2 * 880.0, 60.0);

    const auto low = GameSoundSynth::synthesize(GameSoundEffect::of(Kind::blocked));
    EXPECT_LT(crossingsPerSecond(low, 300, 2000), 2 * 400.0); // the low layer leads

    // With no notes the end lies at 0, and the one sample that follows the end is all that
    // remains. The result is therefore never empty here.
    EXPECT_EQ(GameSoundSynth::tones({}, GameSoundSynth::kSampleRate, 1, 0, 0.01), std::vector<float>{0.0f});
}

TEST(GameSoundSynth, TheNoiseSweepIsTheSameOnEveryRunAndMixesIntoGo)
{
    const auto sweep = GameSoundSynth::whoosh(0.55, GameSoundSynth::kSampleRate, 0.028);
    // 0.55 s at 44100 Hz is 24255 samples, without the extra sample that tones adds. It must stop
    // the test on failure, because the subspan below reads up to sample 13999.
    ASSERT_EQ(sweep.size(), 24255u);
    EXPECT_EQ(sweep, GameSoundSynth::whoosh(0.55, GameSoundSynth::kSampleRate, 0.028));
    EXPECT_EQ(sweep.front(), 0.0f); // the sweep's envelope opens from 0
    const float middle = std::ranges::max(std::span(sweep).subspan(10000, 4000), {}, [](float v) { return std::fabs(v); });
    EXPECT_GT(std::fabs(middle), 1e-3f);

    const GameSoundSynth::Note chime[] = {{659.3, 0, 0.16}, {784.0, 0.10, 0.26}};
    auto expected = GameSoundSynth::tones(chime, GameSoundSynth::kSampleRate, 0.10, 0.18, 0.008);
    // The chime has to be the shorter part, so that mixing also lengthens it and go ends up with
    // the sweep's 24255 samples.
    ASSERT_LT(expected.size(), sweep.size());
    GameSoundSynth::mix(expected, sweep);
    EXPECT_EQ(GameSoundSynth::synthesize(GameSoundEffect::of(Kind::go)), expected);
}

TEST(GameSoundSynth, MixLengthensOnlyWhenShorter)
{
    std::vector<float> a{1, 2, 3};
    GameSoundSynth::mix(a, std::vector<float>{1, 1});
    EXPECT_EQ(a, (std::vector<float>{2, 3, 3}));
    // The two samples past the old end count as silence before the addition, so they become 0 and
    // 5, while the first three stay as they were.
    GameSoundSynth::mix(a, std::vector<float>{0, 0, 0, 0, 5});
    EXPECT_EQ(a, (std::vector<float>{2, 3, 3, 0, 5}));
}

TEST(GameSoundSynth, FadesStepEvery20Milliseconds)
{
    // 0.35 s spans 17.5 steps and gives 17, as a part step is dropped. Half a step, zero, a
    // negative time and NaN all give 1, so a fade has at least one step even for unusable input.
    const std::pair<double, int> cases[] = {{0.35, 17}, {1.2, 60}, {0.3, 15}, {0.1, 5}, {0.6, 30},
                                            {0.01, 1},  {0.0, 1},  {-1.0, 1}, {NAN, 1}};
    for (const auto &[seconds, steps] : cases)
        EXPECT_EQ(GameSoundSynth::fadeSteps(seconds), steps) << seconds;
}
