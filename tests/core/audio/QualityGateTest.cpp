/*
 * Tests the step from measurement to verdict. QualityGate::evaluate first gets hand-made
 * measurements that depart from a clean take in a few fields, which pins its limits and the order
 * of its checks; then synthetic samples go through AudioAnalysis::measure and evaluate together.
 * Cut-off ends take a separate path: warnings() lists them, and they leave the verdict alone. The
 * last tests pin the standard thresholds and the exact name and message of each RecordingQuality.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "core/audio/AudioAnalysis.h"
#include "core/audio/QualityGate.h"
#include "tests/core/audio/Signals.h"

using namespace quendal;
using namespace quendal::testsignals;
using Q = RecordingQuality;

namespace {

// A clean one-second take that passes every test; its background is not steady.
AudioMeasurement cleanTake()
{
    // The 40 dB between room and speech and the 40 dB fall leave a wide margin, so the fields a
    // row changes are what decide its verdict. A spread of 3 dB makes the room unsteady, which
    // selects the stricter contrast limit.
    return {.duration = 1.0,
            .peakDBFS = -6,
            .clippedRatio = 0,
            .noiseFloorDBFS = -60,
            .noiseSpreadDB = 3,
            .speechLevelDBFS = -20,
            .speechRatio = 0.5,
            .activeSeconds = 0.5,
            .fastestFallDB = 40};
}

} // namespace

TEST(QualityGate, FirstFailingTestDecides)
{
    struct Case {
        const char *name;
        AudioMeasurement m;
        Q expected;
    };
    // Works on a fresh copy for each row, so no change carries over to the next.
    auto with = [](auto change) {
        AudioMeasurement m = cleanTake();
        change(m);
        return m;
    };
    // Limits met exactly pass: 0.4 s, 1 % clipped, a 15 dB fall. Speech only 5 dB over the room
    // counts as flat, and the room then decides: above −40 dBFS it is tooNoisy, otherwise
    // noSpeech. Too little active speech is split in a similar way. An unsteady room fails at 23
    // dB of contrast and passes at 24; with a spread of up to 0.4 dB, 13 is enough. A fall ends at
    // the noise floor, so 13 dB of contrast leaves little space for a 15 dB fall; there 10 dB
    // suffices.
    const std::vector<Case> cases{
        {"clean", cleanTake(), Q::ok},
        {"short beats clipping", with([](auto &m) { m.duration = 0.39; m.clippedRatio = 0.5; }), Q::tooShort},
        {"exactly the minimum duration", with([](auto &m) { m.duration = 0.4; }), Q::ok},
        {"clipping beats a silent peak", with([](auto &m) { m.clippedRatio = 0.011; m.peakDBFS = -90; }), Q::tooLoud},
        {"clipping at the limit", with([](auto &m) { m.clippedRatio = 0.01; }), Q::ok},
        {"quiet peak", with([](auto &m) { m.peakDBFS = -50.1; }), Q::noSpeech},
        {"flat in a loud room", with([](auto &m) { m.noiseFloorDBFS = -35; m.speechLevelDBFS = -30; }), Q::tooNoisy},
        {"flat in a quiet room", with([](auto &m) { m.noiseFloorDBFS = -45; m.speechLevelDBFS = -40; }), Q::noSpeech},
        {"flat with the room at the limit", with([](auto &m) { m.noiseFloorDBFS = -40; m.speechLevelDBFS = -35; }), Q::noSpeech},
        {"quiet speech", with([](auto &m) { m.speechLevelDBFS = -51; m.noiseFloorDBFS = -70; }), Q::tooQuiet},
        {"speech 7 dB over the room", with([](auto &m) { m.speechLevelDBFS = -33; m.noiseFloorDBFS = -40; }), Q::tooNoisy},
        {"speech 23 dB over the room", with([](auto &m) { m.speechLevelDBFS = -17; m.noiseFloorDBFS = -40; }), Q::tooNoisy},
        {"speech 24 dB over the room", with([](auto &m) { m.speechLevelDBFS = -16; m.noiseFloorDBFS = -40; }), Q::ok},
        {"steady hum 13 dB under the speech",
         with([](auto &m) { m.noiseSpreadDB = 0.3; m.speechLevelDBFS = -27; m.noiseFloorDBFS = -40; }), Q::ok},
        {"steady hum 11 dB under the speech",
         with([](auto &m) { m.noiseSpreadDB = 0.3; m.speechLevelDBFS = -29; m.noiseFloorDBFS = -40; }), Q::tooNoisy},
        {"a background at the steady limit",
         with([](auto &m) { m.noiseSpreadDB = 0.4; m.speechLevelDBFS = -27; m.noiseFloorDBFS = -40; }), Q::ok},
        {"voices 13 dB under the speech",
         with([](auto &m) { m.noiseSpreadDB = 0.5; m.speechLevelDBFS = -27; m.noiseFloorDBFS = -40; }), Q::tooNoisy},
        {"an echoing room", with([](auto &m) { m.fastestFallDB = 14.9; }), Q::tooNoisy},
        {"echo at the limit", with([](auto &m) { m.fastestFallDB = 15; }), Q::ok},
        {"a steady background 13 dB under stops a dry room's fall",
         with([](auto &m) { m.noiseSpreadDB = 0.3; m.speechLevelDBFS = -27; m.noiseFloorDBFS = -40; m.fastestFallDB = 10; }),
         Q::ok},
        {"echo over a steady background",
         with([](auto &m) { m.noiseSpreadDB = 0.3; m.speechLevelDBFS = -27; m.noiseFloorDBFS = -40; m.fastestFallDB = 9.9; }),
         Q::tooNoisy},
        {"noise beats echo", with([](auto &m) { m.fastestFallDB = 5; m.speechLevelDBFS = -33; m.noiseFloorDBFS = -40; }),
         Q::tooNoisy},
        {"too little active speech", with([](auto &m) { m.activeSeconds = 0.14; }), Q::noSpeech},
        {"too little active speech in a loud room",
         with([](auto &m) { m.activeSeconds = 0.14; m.noiseFloorDBFS = -39; m.speechLevelDBFS = -15; }), Q::tooNoisy},
        {"flags are no verdict", with([](auto &m) { m.startsAbruptly = m.endsAbruptly = true; }), Q::ok},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QualityGate::evaluate(c.m, QualityThresholds::standard()), c.expected) << c.name;

    // The clean take lasts 1 s and fails once the minimum is 2 s, so evaluate must go by the
    // thresholds it is given, not the standard ones.
    QualityThresholds strict;
    strict.minDuration = 2.0;
    strict.provisional = false;
    EXPECT_EQ(QualityGate::evaluate(cleanTake(), strict), Q::tooShort);
}

TEST(QualityGate, JudgesSyntheticTakes)
{
    struct Case {
        const char *name;
        std::vector<float> samples;
        Q expected;
    };
    std::vector<float> fullScaleNoise(319);
    Noise(1).addTo(fullScaleNoise, 1.0);
    // A "word": 0.6 s at −20 dBFS between quarter seconds of a −70 dBFS room.
    const auto room = levels(13, -70);
    auto clipped = framesAt(room + levels(30, -20) + room);
    for (std::size_t i = 5000; i < 5200; ++i) // 200 of 17,920 samples: over 1 %
        clipped[i] = 1.0F;
    // The tone has equal floor and speech levels, −9.03 dBFS, so it is flat in a loud room. In the
    // tooQuiet word the loudest fifth, about eleven of 56 frames, takes in the five at −45 and
    // some at −58, a mean near −52 and so under −50. The click's loudest ten frames average (5 ·
    // −20 + 5 · −70) / 10 = −45, loud enough, but its five active frames last only 0.1 s.
    const std::vector<Case> cases{
        {"319 samples of full-scale noise", fullScaleNoise, Q::tooShort},
        {"half a second of silence", std::vector<float>(8000, 0.0F), Q::noSpeech},
        {"steady tone", sine(1.0, 0.5, 400), Q::tooNoisy},
        {"word", framesAt(room + levels(30, -20) + room), Q::ok},
        {"clipped word", clipped, Q::tooLoud},
        {"whispered word", framesAt(room + levels(30, -55) + room), Q::noSpeech},
        {"word below a quiet speech level", framesAt(room + levels(5, -45) + levels(25, -58) + room), Q::tooQuiet},
        {"click of 0.1 s", framesAt(levels(20, -70) + levels(5, -20) + levels(25, -70)), Q::noSpeech},
        {"word in a loud room", framesAt(levels(13, -30) + levels(30, -24) + levels(13, -30)), Q::tooNoisy},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QualityGate::evaluate(AudioAnalysis::measure(c.samples, kRate), QualityThresholds::standard()), c.expected) << c.name;
}

TEST(QualityGate, WarningsNameTheCutOffEndsInOrder)
{
    AudioMeasurement m = cleanTake();
    EXPECT_TRUE(QualityGate::warnings(m).empty());
    m.endsAbruptly = true;
    EXPECT_EQ(QualityGate::warnings(m), std::vector<Q>{Q::cutOffEnd});
    m.startsAbruptly = true;
    // The start flag was set last yet is listed first: the order is fixed, start before end.
    EXPECT_EQ(QualityGate::warnings(m), (std::vector<Q>{Q::cutOffStart, Q::cutOffEnd}));

    // A word cut at both ends of the take.
    const auto cut = AudioAnalysis::measure(framesAt(levels(20, -20) + levels(5, -70) + levels(20, -20)), kRate);
    // The quietest nine of 45 frames are five at −70 and four at −20, so the floor is −430 / 9 =
    // −47.8 dBFS. The loud frames still stand 27.8 dB over it, enough for both flags.
    EXPECT_EQ(QualityGate::warnings(cut), (std::vector<Q>{Q::cutOffStart, Q::cutOffEnd}));
}

TEST(QualityGate, StandardThresholdsAreTheDefaults)
{
    // Being constexpr, this line stops the build if standard() can no longer be evaluated at
    // compile time.
    constexpr QualityThresholds standard = QualityThresholds::standard();
    EXPECT_EQ(standard, QualityThresholds{});
    EXPECT_EQ(standard.minSpeechLevelDBFS, -50); // the live level meter reads this one
    EXPECT_TRUE(standard.provisional);
}

TEST(RecordingQuality, MessagesAndCaseNames)
{
    struct Case {
        Q quality;
        const char *name;
        const char *message;
    };
    const std::vector<Case> cases{
        {Q::ok, "ok", "Recording is fine."},
        {Q::noSpeech, "noSpeech", "No speech detected. Please speak clearly into the microphone."},
        {Q::tooQuiet, "tooQuiet", "Too quiet. Please move closer to the microphone."},
        {Q::tooLoud, "tooLoud", "Too loud or distorted. Please hold the phone a little further away."},
        {Q::tooNoisy, "tooNoisy", "Too much background noise. Please find a quieter place."},
        {Q::cutOffStart, "cutOffStart", "The beginning was cut off. Please wait a moment before you start speaking."},
        {Q::cutOffEnd, "cutOffEnd", "The end was cut off. Please keep recording a moment after the last word."},
        {Q::tooShort, "tooShort", "Too short. Hold the button while you speak."},
    };
    std::unordered_set<Q> seen;
    for (const auto &c : cases) {
        EXPECT_EQ(caseName(c.quality), c.name);
        EXPECT_EQ(message(c.quality), c.message);
        seen.insert(c.quality);
    }
    // Eight distinct values show that no quality is listed twice. A new one needs its own row and
    // a higher count here.
    EXPECT_EQ(seen.size(), 8u);
}
