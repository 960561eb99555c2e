/*
 * Feeds signals of known level to AudioAnalysis::measure and compares the fields with values
 * worked out by hand. The unit is a frame of 320 samples, 20 ms at 16 kHz; levels() repeats a
 * level in dB and framesAt() turns such a list into samples. The fields build on each other: frame
 * levels give the noise floor and speech level, the floor sets the threshold for active frames,
 * and those lead to the speech ratio and the cut-off flags. A new rule for the floor therefore
 * moves expected values in several tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/audio/AudioAnalysis.h"
#include "tests/core/audio/Signals.h"

using namespace quendal;
using namespace quendal::testsignals;

namespace {

constexpr double kTol = 1e-4; // dB; the frames are built from floats

AudioMeasurement measureAt16k(const std::vector<float> &samples) { return AudioAnalysis::measure(samples, kRate); }

} // namespace

TEST(AudioAnalysis, LevelScaleBottomsOutAtMinus120)
{
    EXPECT_DOUBLE_EQ(AudioAnalysis::levelDBFS(1.0), 0.0);
    EXPECT_NEAR(AudioAnalysis::levelDBFS(0.5), -6.0206, kTol);
    EXPECT_DOUBLE_EQ(AudioAnalysis::levelDBFS(1e-6), -120.0);
    EXPECT_DOUBLE_EQ(AudioAnalysis::levelDBFS(0.0), -120.0);
    EXPECT_NEAR(AudioAnalysis::levelDBFS(1.1e-6), -119.17, 0.01);
}

TEST(AudioAnalysis, LessThanOneFrameGivesOnlyTheDuration)
{
    std::vector<float> loud(319);
    Noise(7).addTo(loud, 1.0);
    // A full-scale sample would give a 0 dB peak and a clipped ratio, so the comparison shows that
    // these too keep their defaults when there is no whole frame.
    loud[3] = 1.0F;
    AudioMeasurement expected;
    expected.duration = 319.0 / kRate;
    EXPECT_EQ(measureAt16k(loud), expected);
    EXPECT_EQ(measureAt16k({}), AudioMeasurement{});
}

TEST(AudioAnalysis, SilenceIsAllFloor)
{
    // The defaults double as the reading of silence: 8000 zeros may change nothing but the
    // duration, 8000 / 16000 = 0.5 s.
    AudioMeasurement expected;
    expected.duration = 0.5;
    EXPECT_EQ(measureAt16k(std::vector<float>(8000, 0.0F)), expected);
}

TEST(AudioAnalysis, SteadyToneHasNoContrastAndNoActivity)
{
    // Amplitude 0.5 has an RMS of 0.5 / √2 = 0.354, or −9.03 dBFS. Whole periods give the frames
    // equal levels, so the quietest and loudest fifths coincide and no frame rises 10 dB over the
    // floor.
    const auto m = measureAt16k(sine(1.0, 0.5, 400)); // 400 Hz: 8 whole periods per frame
    EXPECT_DOUBLE_EQ(m.duration, 1.0);
    EXPECT_NEAR(m.peakDBFS, -6.02, 0.01);
    EXPECT_NEAR(m.noiseFloorDBFS, -9.03, 0.01);
    EXPECT_NEAR(m.speechLevelDBFS, -9.03, 0.01);
    EXPECT_EQ(m.speechRatio, 0.0);
    EXPECT_EQ(m.activeSeconds, 0.0);
    EXPECT_FALSE(m.startsAbruptly);
    EXPECT_FALSE(m.endsAbruptly);
}

// Frame f sits at −90 + 0.25·f dB: the quietest C and the loudest K frames give known means.
TEST(AudioAnalysis, NoiseIsQuietestFifthAndSpeechLoudestFifthCappedAtHalfASecond)
{
    struct Case {
        int frames;
        int quietest; // C
        int loudest;  // K
    };
    // A fifth of one or four frames is less than a frame, so one is used. A fifth of 200 is 40,
    // but the loud side stops at 25 frames × 20 ms = 0.5 s.
    for (const Case c : {Case{1, 1, 1}, Case{4, 1, 1}, Case{10, 2, 2}, Case{20, 4, 4}, Case{200, 40, 25}}) {
        std::vector<double> ramp;
        for (int f = 0; f < c.frames; ++f)
            ramp.push_back(-90 + 0.25 * f);
        // Interleave so that the order of the frames cannot matter.
        std::vector<double> shuffled;
        for (int f = 0; f < c.frames; f += 2)
            shuffled.push_back(ramp[static_cast<std::size_t>(f)]);
        for (int f = 1; f < c.frames; f += 2)
            shuffled.push_back(ramp[static_cast<std::size_t>(f)]);
        auto samples = framesAt(shuffled);
        samples.insert(samples.end(), 100, 0.5F); // a remainder: counts for the peak, never framed

        const auto m = measureAt16k(samples);
        // The quietest frames have the mean index (C − 1) / 2, the loudest n − 1 − (K − 1) / 2.
        // For 200 frames that gives −90 + 0.25 · 19.5 = −85.125 and −90 + 0.25 · 187 = −43.25.
        // These are means of the dB values, not of the power.
        const double noise = -90 + 0.25 * (c.quietest - 1) / 2.0;
        const double speech = -90 + 0.25 * (c.frames - 1 - (c.loudest - 1) / 2.0);
        EXPECT_NEAR(m.noiseFloorDBFS, noise, kTol) << c.frames << " frames";
        EXPECT_NEAR(m.speechLevelDBFS, speech, kTol) << c.frames << " frames";
        EXPECT_NEAR(m.peakDBFS, -6.0206, kTol) << c.frames << " frames";
        EXPECT_DOUBLE_EQ(m.duration, (c.frames * kFrame + 100) / double(kRate));
    }
}

TEST(AudioAnalysis, ActiveFramesAreStrictlyTenDecibelsAboveNoiseButNeverBelowMinus55)
{
    struct Case {
        double background;
        double speech;
        int activeFrames;
    };
    // 40 background frames and 10 speech frames: the noise floor is the background.
    for (const Case c : {Case{-120, -56, 0}, Case{-120, -54, 10}, Case{-60, -50.01, 0}, Case{-60, -49.9, 10}, Case{-30, -19, 10}}) {
        // The threshold is the higher of floor + 10 dB and −55. Over a floor of −120 the −55
        // applies, so −56 is idle and −54 active; over −60 it is −50, which parts −50.01 from
        // −49.9. The quietest fifth is 10 of 50 frames, all background, so the burst cannot lift
        // the floor.
        const auto m = measureAt16k(framesAt(levels(20, c.background) + levels(10, c.speech) + levels(20, c.background)));
        EXPECT_NEAR(m.noiseFloorDBFS, c.background, kTol);
        EXPECT_DOUBLE_EQ(m.speechRatio, c.activeFrames / 50.0) << c.background << " / " << c.speech;
        EXPECT_DOUBLE_EQ(m.activeSeconds, c.activeFrames * 0.02) << c.background << " / " << c.speech;
    }
}

TEST(AudioAnalysis, ClippingCountsSamplesAtOrAbove099)
{
    std::vector<float> take(16000, 0.1F);
    take[0] = 0.99F;  // counts
    take[1] = -1.0F;  // counts
    take[2] = 1.5F;   // beyond full scale: counts
    take[3] = 0.989F; // does not
    const auto m = measureAt16k(take);
    EXPECT_DOUBLE_EQ(m.clippedRatio, 3.0 / 16000);
    EXPECT_NEAR(m.peakDBFS, AudioAnalysis::levelDBFS(1.5), 1e-9);
}

TEST(AudioAnalysis, CutOffFlagsFollowTheFirstAndLastActiveFrames)
{
    struct Case {
        const char *name;
        std::vector<double> levels;
        bool startsAbruptly;
        bool endsAbruptly;
    };
    // Each take has 50 frames. For the start flag the first frame must stand well over the room:
    // 30 dB is enough, 15 is not, and a louder second frame does not make up for it. Two active
    // frames are too few, three suffice. The end flag tolerates two quiet frames after the last
    // active one: index 47 sets it, 46 does not.
    const std::vector<Case> cases{
        // 80 % loud from frame 0, 30 dB over the room.
        {"loud from the first frame", levels(40, -20) + levels(10, -50), true, false},
        // Active (above −40) but only 15 dB over the room.
        {"first frame barely above", levels(1, -35) + levels(39, -20) + levels(10, -50), false, false},
        {"speech in 4 % of frames", levels(2, -20) + levels(48, -50), false, false},
        {"speech in 6 % of frames", levels(3, -20) + levels(47, -50), true, false},
        {"last active frame is n - 3", levels(10, -50) + levels(38, -20) + levels(2, -50), false, true},
        {"last active frame is n - 4", levels(10, -50) + levels(37, -20) + levels(3, -50), false, false},
        {"speech to the last frame", levels(10, -50) + levels(40, -20), false, true},
        {"cut at both ends", levels(20, -20) + levels(10, -50) + levels(20, -20), true, true},
    };
    for (const auto &c : cases) {
        const auto m = measureAt16k(framesAt(c.levels));
        EXPECT_EQ(m.startsAbruptly, c.startsAbruptly) << c.name;
        EXPECT_EQ(m.endsAbruptly, c.endsAbruptly) << c.name;
    }
}

// The fastest fall of the level within 100 ms: to the floor at once in a dry room, a few dB a
// frame where echo holds the sound up.
TEST(AudioAnalysis, FastestFallIsTheLargestDropOverFiveFrames)
{
    std::vector<double> decay;
    for (int k = 1; k <= 20; ++k)
        decay.push_back(-20.0 - 2.0 * k);
    struct Case {
        const char *name;
        std::vector<double> levels;
        double fall;
    };
    // A level under the noise floor counts as the floor. In the gap case the quietest ten frames
    // are two at −120 and eight at −50, a mean of −64, so the fall is 44 dB and not 100. Five
    // frames hold no pair that lies five apart, hence 0.
    const std::vector<Case> cases{
        {"sharp end", levels(20, -20) + levels(20, -60), 40},
        {"echo dying away at 2 dB a frame", levels(10, -20) + decay + levels(10, -60), 10},
        {"no room after the word", levels(40, -20) + levels(10, -30), 10},
        {"a gap under the floor counts at the floor (−64)", levels(30, -20) + levels(2, -120) + levels(18, -50), 44},
        {"shorter than the span", levels(5, -20), 0},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(measureAt16k(framesAt(c.levels)).fastestFallDB, c.fall, kTol) << c.name;
}

// How far the quietest fifth's levels lie from their mean: nothing for a steady background.
TEST(AudioAnalysis, NoiseSpreadIsTheDeviationOfTheQuietestFifth)
{
    struct Case {
        const char *name;
        std::vector<double> levels;
        double spread;
    };
    // The fifth is ten of 50 frames. Five at −62 and five at −58 average −60, and each lies 2 dB
    // away, although they sit at opposite ends of the take.
    const std::vector<Case> cases{
        {"steady", levels(10, -60) + levels(40, -20), 0},
        {"two levels 4 dB apart", levels(5, -62) + levels(40, -20) + levels(5, -58), 2},
        {"louder frames of the room are not among the quietest", levels(10, -60) + levels(5, -50) + levels(35, -20), 0},
        {"one frame", levels(1, -20), 0},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(measureAt16k(framesAt(c.levels)).noiseSpreadDB, c.spread, kTol) << c.name;
}

TEST(AudioAnalysis, BrokenSamplesKeepEveryFieldFinite)
{
    auto take = sine(1.0, 0.3, 400);
    auto zeroed = take;
    for (std::size_t i : {10u, 5000u, 12345u}) {
        take[i] = std::numeric_limits<float>::quiet_NaN();
        zeroed[i] = 0.0F;
    }
    EXPECT_EQ(measureAt16k(take), measureAt16k(zeroed)); // NaN reads as silence

    take[200] = std::numeric_limits<float>::infinity();
    take[201] = -std::numeric_limits<float>::infinity();
    // The three NaN samples are still in the take, so both kinds of broken sample are measured
    // together. Each infinity also counts as clipped.
    const auto m = measureAt16k(take);
    EXPECT_DOUBLE_EQ(m.peakDBFS, 0.0); // infinity reads as full scale
    EXPECT_DOUBLE_EQ(m.clippedRatio, 2.0 / 16000);
    for (double v : {m.noiseFloorDBFS, m.speechLevelDBFS, m.speechRatio, m.activeSeconds, m.fastestFallDB, m.noiseSpreadDB})
        EXPECT_TRUE(std::isfinite(v));
}

TEST(AudioAnalysis, NonPositiveSampleRateGivesAnEmptyMeasurement)
{
    const auto take = sine(1.0, 0.5);
    // Samples divided by such a rate give no meaningful time, so even the duration stays at its
    // default. At 8 kHz the same 16,000 samples last 2 s.
    EXPECT_EQ(AudioAnalysis::measure(take, 0), AudioMeasurement{});
    EXPECT_EQ(AudioAnalysis::measure(take, -16000), AudioMeasurement{});
    EXPECT_DOUBLE_EQ(AudioAnalysis::measure(take, 8000).duration, 2.0);
}
