/*
 * Plays clips, speaker recordings and raw samples through a ReferenceLibrary and checks what comes
 * out of a fake output. Clips are ramps whose sample values are their own indices, so a pulled
 * value names its place in the clip; speaker recordings are tones, recognised by pitch and level.
 * Nothing runs by itself: a test pulls frames, advances the virtual clock for the reported
 * position, and delivers completions so that the end of a buffer reaches the library. Further
 * tests cover decoding, its cache, resampling and the marks for rendered speech.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/FakeAudioOutput.h"
#include "app/audio/ReferenceLibrary.h"
#include "app/audio/Resampler.h"
#include "app/foundation/time/VirtualTime.h"
#include "tests/app/audio/AudioTestSignals.h"
#include "tests/app/audio/M4aFixture.h"
#include "tests/app/audio/ReferencePackFixture.h"

using namespace quendal;
using namespace std::chrono_literals;
using Segment = ReferenceLibrary::Segment;

namespace {

// The folder, output and clock come before the library that works with them, so they are also
// destroyed after it.
struct ReferenceLibraryRig {
    QTemporaryDir dir;
    std::shared_ptr<FakeAudioOutput> output = std::make_shared<FakeAudioOutput>();
    VirtualTime time;
    ReferenceLibrary library{output, time};

    // Writes both halves even when one has no entries, so every load finds all four files.
    void load(const test::ReferencePack &pack)
    {
        pack.write(QDir(dir.path()));
        library.load(dir.path());
    }
    // Plays out what is scheduled; the values as clip sample indices (value × 32768).
    std::vector<int> playedIndices(int limit = 100000)
    {
        std::vector<int> out;
        // The limit keeps a library that never reports its end from hanging the test. It is
        // checked between pulls, so the result may exceed it by part of a pull.
        while (library.isPlaying() && static_cast<int>(out.size()) < limit) {
            for (float v : output->pull(500))
                out.push_back(static_cast<int>(std::lround(v * 32768.0f)));
            // The end of a buffer arrives as a completion. Without delivering it here, the loop
            // could not rely on isPlaying turning false.
            test::deliverCompletions();
        }
        // The last pull runs on into silence, which is cut off. Zeros at the front stay, because
        // index 0 is a real sample of a ramp.
        while (!out.empty() && out.back() == 0)
            out.pop_back();
        return out;
    }
    // The same loop with the values left as they are. Trailing silence stays in, so callers trim
    // it or count particular values.
    std::vector<float> playedSamples(int limit = 100000)
    {
        std::vector<float> out;
        while (library.isPlaying() && static_cast<int>(out.size()) < limit) {
            const auto chunk = output->pull(500);
            out.insert(out.end(), chunk.begin(), chunk.end());
            test::deliverCompletions();
        }
        return out;
    }
};

// Root mean square over [from, to). The range must not be empty and must lie inside `s`; nothing
// here checks that.
double rms(const std::vector<float> &s, std::size_t from, std::size_t to)
{
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

} // namespace

TEST(ReferenceLibrary, ClipSegmentsPlayTheirSampleRangesWithMargins)
{
    struct Case {
        std::optional<Segment> segment;
        int first, last;
        double segmentStart;
    };
    // A segment is widened by 0.08 s on both sides and kept within the clip. For 0.50 to 0.75 s
    // that is 0.42 · 16000 = 6720 up to 0.83 · 16000 = 13280, so 13279 is the last sample heard. A
    // start at 0.05 s would fall below zero and becomes 0.
    const Case cases[] = {
        {Segment{0.05, 0.30}, 0, 6079, 0.0},
        {Segment{0.50, 0.75}, 6720, 13279, 0.42},
        {Segment{0.50, 0.60}, 6720, 10878, 0.42}, // (0.60 + 0.08) · 16000 is just under 10880
        {Segment{1.50, 9.00}, 22720, 23999, 1.42}, // end clipped to the clip
        {std::nullopt, 0, 23999, 0.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        ReferenceLibraryRig rig;
        test::ReferencePack pack;
        // A ramp must stay within 32767 samples, or its 16-bit values would no longer equal their
        // indices; 24000 samples make 1.5 s.
        pack.addClip("haus", "Haus", test::pcm16Bytes(test::indexSamples(24000)));
        rig.load(pack);
        ASSERT_TRUE(rig.library.play("Haus", c.segment, 1.0f));
        EXPECT_NEAR(rig.library.segmentStart(), c.segmentStart, 1e-12);
        const auto played = rig.playedIndices();
        ASSERT_FALSE(played.empty());
        if (c.first > 0) {
            EXPECT_EQ(played.front(), c.first);
        }
        EXPECT_EQ(played.back(), c.last);
        // With the last value and the length both fixed, a start at index 0 is covered as well.
        EXPECT_EQ(static_cast<int>(played.size()), c.last - c.first + 1);
        EXPECT_FALSE(rig.library.isPlaying());
    }
}

TEST(ReferenceLibrary, ClipsThatCannotPlayAnswerFalseAndLeaveEarlierPlaybackStopped)
{
    ReferenceLibraryRig rig;
    test::ReferencePack pack;
    pack.addClip("haus", "Haus", test::pcm16Bytes(test::indexSamples(8000)));
    pack.addClip("a", "a", QByteArray(1, '\x01'));
    // Entries whose ranges run past the data, or whose sums would overflow: skipped, never read.
    auto &past = pack.addClip("weit", "weit", test::pcm16Bytes({1, 2}));
    // addClip returns the index entry itself, so it can be falsified after the data has been
    // appended. Only 12 bytes remain from this clip's offset on, far fewer than the 400 claimed.
    past["bytes"] = 400;
    auto &huge = pack.addClip("riesig", "riesig", test::pcm16Bytes({1, 2}));
    huge["offset"] = std::numeric_limits<std::int64_t>::max() - 1;
    huge["bytes"] = std::numeric_limits<std::int64_t>::max();
    auto &negative = pack.addClip("minus", "minus", test::pcm16Bytes({1, 2}));
    negative["offset"] = -2;
    rig.load(pack);

    struct Case {
        const char *word;
        std::optional<Segment> segment;
    };
    // Even with its margin, the first segment starts at 0.62 s, past the end at 0.5 s. The huge
    // segment of "riesig" lies inside the length its entry claims (1e13 s is 1.6e17 samples), so
    // the check against the real data has to refuse it.
    const Case cases[] = {
        {"Haus", Segment{0.7, 0.9}}, // wholly beyond the clip's end (0.5 s)
        {"a", std::nullopt},         // "bytes" = 1
        {"weit", std::nullopt},
        {"riesig", std::nullopt},
        {"riesig", Segment{1e12, 1e13}},
        {"minus", std::nullopt},
        {"nichts", std::nullopt}, // no recording at all
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        // Every case starts from a clip that is really playing, with its position already
        // reported; otherwise "stopped" would prove nothing.
        ASSERT_TRUE(rig.library.play("Haus", std::nullopt, 1.0f));
        rig.output->pull(100);
        rig.time.advance(40ms);
        ASSERT_TRUE(rig.library.currentTime());
        EXPECT_FALSE(rig.library.play(c.word, c.segment, 0.75f));
        EXPECT_EQ(rig.library.rate(), 0.75f) << "the rate is set even when nothing plays";
        // For a word without any recording the test leaves open whether the earlier clip goes on.
        if (std::string(c.word) != "nichts") {
            EXPECT_FALSE(rig.library.isPlaying());
            EXPECT_FALSE(rig.library.currentTime());
            EXPECT_FALSE(rig.library.isTicking());
        }
        // All cases share one rig, so whatever still plays is stopped by hand. Completions are
        // delivered before and after, so none from this round reaches the next.
        test::deliverCompletions();
        rig.library.graph().stop();
        rig.library.setIsPlaying(false);
        rig.library.stopTicker();
        test::deliverCompletions();
        rig.output->clearPlayed();
    }
}

TEST(ReferenceLibrary, SpeakerRecordingComesFirstAndTheClipStandsInWhenItCannotDecode)
{
    ReferenceLibraryRig rig;
    test::ReferencePack pack;
    // The tone belongs to the speaker recording and the ramp to the clip of the same word, which
    // makes it audible which of the two was chosen.
    const auto tone = test::sine(440, 16000, 16000, 0.5);
    pack.addClip("haus", "Haus", test::pcm16Bytes(test::indexSamples(16000)));
    pack.addVoice("haus", "Haus", test::encodeM4a(tone, 16000));
    pack.addClip("baum", "Baum", test::pcm16Bytes(test::indexSamples(16000)));
    pack.addVoice("baum", "Baum", "not an audio file at all");
    rig.load(pack);

    // Speaker recording of "Haus": the tone, not the clip's index ramp.
    ASSERT_TRUE(rig.library.play("haus", std::nullopt, 1.0f));
    const auto whole = rig.playedSamples();
    ASSERT_GE(whole.size(), 16000u);
    EXPECT_NEAR(test::crossingsPerSecond(whole, 1000, 15000), 440.0, 10.0);
    // The RMS of a sine is its amplitude divided by √2, here about 0.354. Both ends of the
    // recording are left out of the measurement.
    EXPECT_NEAR(rms(whole, 1000, 15000), 0.5 / std::sqrt(2.0), 0.05);

    // With a segment, 0.2 … 0.4 s ± 0.08 s is cut from the speaker recording.
    rig.output->clearPlayed();
    ASSERT_TRUE(rig.library.play("haus", Segment{0.2, 0.4}, 1.0f));
    // A clip with a segment reports its start within the whole clip, such as 0.42 s; a speaker
    // recording is cut first and counts from zero.
    EXPECT_EQ(rig.library.segmentStart(), 0.0) << "a cut recording reports time from the cut";
    auto cut = rig.playedSamples();
    while (!cut.empty() && cut.back() == 0.0f)
        cut.pop_back();
    // 0.12 to 0.48 s is 5760 samples. The tolerance also absorbs a tone sample that happened to be
    // zero and was trimmed with the silence.
    EXPECT_NEAR(static_cast<double>(cut.size()), (0.48 - 0.12) * 16000, 2.0);

    // "Baum" has a recording that does not decode: its clip plays.
    ASSERT_TRUE(rig.library.play("Baum", Segment{0.5, 0.6}, 1.0f));
    // The first value, 6720 = (0.5 - 0.08) · 16000, is an index of the ramp, so the clip is what
    // played.
    const auto clip = rig.playedIndices();
    ASSERT_FALSE(clip.empty());
    EXPECT_EQ(clip.front(), 6720);
    EXPECT_FALSE(rig.library.samples("baum"));
    EXPECT_FALSE(rig.library.decoded().count("baum")) << "failures are not cached";
}

TEST(ReferenceLibrary, DecodesToSixteenKilohertzFirstChannelAndCachesFortyEightWords)
{
    ReferenceLibraryRig rig;
    test::ReferencePack pack;
    pack.addVoice("hoch", "hoch", test::encodeM4a(test::sine(440, 44100, 44100), 44100, 2));
    pack.addVoice("tief", "tief", test::encodeM4a(test::sine(440, 16000), 16000));
    // The words are numbered with letters because lookup keys lose their digits: "wort1" and
    // "wort2" would both become "wort". Number 0 is "wortaa", number 27 "wortbb".
    for (int i = 0; i < 48; ++i)
        pack.addVoice("wort" + std::string(1, static_cast<char>('a' + i % 26)) + std::string(1, static_cast<char>('a' + i / 26)),
                      "w", test::encodeM4a(std::vector<float>(512, 0.0f), 16000));
    // A recording whose range would overflow a sum of offset and length: no audio, no read.
    auto &bad = pack.addVoice("kaputt", "kaputt", "x");
    bad["o"] = std::numeric_limits<std::int64_t>::max();
    bad["b"] = std::numeric_limits<std::int64_t>::max();
    rig.load(pack);

    const auto high = rig.library.samples("Hoch");
    ASSERT_TRUE(high);
    EXPECT_EQ(high->size(), 16000u) << "one second at 44.1 kHz";
    EXPECT_NEAR(test::crossingsPerSecond(*high, 1000, 15000), 440.0, 10.0) << "the first channel";
    const auto low = rig.library.samples("tief");
    ASSERT_TRUE(low);
    EXPECT_NEAR(static_cast<double>(low->size()), 16000.0, 1.0) << "16 kHz is taken as it is";
    EXPECT_FALSE(rig.library.samples("kaputt"));
    EXPECT_FALSE(rig.library.samples("unbekannt"));

    // The cache fills to 48 words and is emptied, not trimmed, by the 49th.
    int decodedWords = 2;
    // "hoch" and "tief" are cached already and the two failures are not, so counting starts at 2
    // and 46 of the 48 short words fill the cache. Two remain undecoded.
    for (const auto &[key, voice] : rig.library.voices()) {
        if (key.rfind("wort", 0) != 0 || decodedWords == 48)
            continue;
        ASSERT_TRUE(rig.library.samples(key));
        ++decodedWords;
    }
    ASSERT_EQ(rig.library.decoded().size(), 48u);
    // Finds one of the two words left over and decodes it as the 49th, then stops: another one
    // would make the final size 2.
    for (const auto &[key, voice] : rig.library.voices()) {
        if (!rig.library.decoded().count(key) && key.rfind("wort", 0) == 0) {
            ASSERT_TRUE(rig.library.samples(key));
            break;
        }
    }
    EXPECT_EQ(rig.library.decoded().size(), 1u);
}

TEST(ReferenceLibrary, SpeakerRecordingsAreResampledByLinearInterpolation)
{
    struct Case {
        const char *name;
        std::vector<float> in;
        int rate;
        std::vector<float> out;
    };
    // Output sample i is read at input position i · rate / 16000. At 8 kHz that is every half
    // sample, so index 1 lies between 0 and 1 and gives 0.5, while index 7 at 3.5 is past the last
    // input and repeats it. One sample at 44.1 kHz makes 0.36 of an output sample, hence none. A
    // rate of 0 returns the input unchanged.
    const std::vector<Case> cases{
        {"four samples at 8 kHz", {0, 1, 0, -1}, 8000, {0, .5f, 1, .5f, 0, -.5f, -1, -1}},
        {"a step down to 16 kHz", {0, 1, 2, 3, 4, 5}, 32000, {0, 2, 4}},
        {"too short for one sample", {1}, 44100, {}},
        {"no rate", {1, 2}, 0, {1, 2}},
        {"nothing", {}, 8000, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resampleLinear(c.in, c.rate, ReferenceLibrary::kSampleRate), c.out);
    }
    // Short takes at the usual rates keep their shape: 40 samples at 44.1 kHz give 14, 33 at
    // 48 kHz give 11, each equal to the ramp it was cut from.
    for (const auto &[rate, count] : {std::pair{44100, 40}, std::pair{48000, 33}}) {
        SCOPED_TRACE(rate);
        std::vector<float> ramp(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = float(i) / float(count);
        const auto out = resampleLinear(ramp, rate, ReferenceLibrary::kSampleRate);
        // The length is rounded down: 40 · 16000 / 44100 is 14.5 and gives 14.
        ASSERT_EQ(out.size(), std::size_t(count * 16000 / rate));
        // Interpolating a straight ramp gives the ramp again, so the expected value is simply the
        // read position divided by `count`.
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_NEAR(out[i], double(i) * rate / 16000 / count, 1e-5) << i;
    }
}

TEST(ReferenceLibrary, SamplesPlayAtTheRateAndReportTheirPosition)
{
    ReferenceLibraryRig rig;
    // Nothing to play is refused, but the new rate must still reach both the library and its
    // graph.
    EXPECT_FALSE(rig.library.play(std::vector<float>{}, 0.5f));
    EXPECT_EQ(rig.library.rate(), 0.5f);
    EXPECT_EQ(rig.library.graph().rate(), 0.5f);

    ASSERT_TRUE(rig.library.play(test::sine(440, 16000), 0.5f));
    EXPECT_EQ(rig.output->sampleRate(), 16000);
    EXPECT_TRUE(rig.library.isTicking());
    // Sixteen pulls make 8000 frames, or 0.5 s of output. At half speed that is 0.25 s of the
    // recording, the position expected below.
    for (int i = 0; i < 16; ++i)
        rig.output->pull(500);
    // The position is refreshed by the ticker, so the clock has to move before it is read.
    rig.time.advance(40ms);
    ASSERT_TRUE(rig.library.currentTime());
    EXPECT_NEAR(*rig.library.currentTime(), 8000.0 / 16000 * 0.5, 1e-9);
    // Collects only the rest; the check below adds the 8000 frames pulled before. Fully stretched,
    // 16000 samples would fill about 32000 frames.
    const auto played = rig.playedSamples();
    // Half speed: the second of sound lasts well over a second (the end is reported when the
    // stretcher has taken the last sample, a little before it has sounded).
    EXPECT_GT(played.size() + 8000, 26000u);
    EXPECT_FALSE(rig.library.isTicking());
    EXPECT_FALSE(rig.library.currentTime());
}

TEST(ReferenceLibrary, TheLateCompletionOfAReplacedBufferDoesNotEndTheNewOne)
{
    ReferenceLibraryRig rig;
    ASSERT_TRUE(rig.library.play(std::vector<float>(4000, 0.25f), 1.0f));
    rig.output->pull(1000);
    // Replaces the first buffer after 1000 of its 4000 samples, before any completion has been
    // delivered.
    ASSERT_TRUE(rig.library.play(std::vector<float>(8000, 0.5f), 1.0f));
    test::deliverCompletions();
    EXPECT_TRUE(rig.library.isPlaying());
    EXPECT_TRUE(rig.library.isTicking());
    const auto played = rig.playedSamples();
    // At normal rate the samples pass through unchanged, so exact comparison works. All 8000 new
    // ones are heard and nothing of the old buffer is left in the queue.
    EXPECT_EQ(std::count(played.begin(), played.end(), 0.5f), 8000);
    EXPECT_EQ(std::count(played.begin(), played.end(), 0.25f), 0);
    EXPECT_FALSE(rig.library.isPlaying());
}

TEST(ReferenceLibrary, AnOutputThatRefusesMakesPlayFalse)
{
    ReferenceLibraryRig rig;
    rig.output->refuses = true;
    rig.library.setManagesSession(false);
    // The samples themselves are playable, so the refusing output is the only cause of the false
    // result, and neither flag nor ticker may stay on.
    EXPECT_FALSE(rig.library.play(std::vector<float>(100, 0.1f), 1.0f));
    EXPECT_FALSE(rig.library.isPlaying());
    EXPECT_FALSE(rig.library.isTicking());
}

// The practice screen says "Real speaker" only for a person's recording: the pack marks the
// clips a speech engine rendered, and a word is judged by what plays for it.
TEST(ReferenceLibrary, TellsRenderedClipsFromRecordedOnes)
{
    const QByteArray clip = test::pcm16Bytes(test::indexSamples(1600));
    const struct {
        const char *name;
        std::optional<bool> syntheticClips, syntheticVoices;
        bool haus, baum; // "Haus" has a recording and a clip, "Baum" only a clip
    } cases[] = {
        {"unmarked packs are recorded", std::nullopt, std::nullopt, false, false},
        {"both rendered", true, true, true, true},
        {"rendered clips, recorded voices", true, false, false, true},
        {"recorded clips, rendered voices", false, true, true, false},
    };
    for (const auto &c : cases) {
        ReferenceLibraryRig rig;
        test::ReferencePack pack;
        pack.addClip("haus", "Haus", clip);
        pack.addClip("baum", "Baum", clip);
        pack.addVoice("haus", "Haus", test::encodeM4a(test::sine(440, 4800), 16000));
        pack.syntheticClips = c.syntheticClips;
        pack.syntheticVoices = c.syntheticVoices;
        rig.load(pack);
        // "Haus" must really have its recording; otherwise it would be judged by its clip and the
        // mixed cases would test the wrong mark.
        ASSERT_TRUE(rig.library.voice("Haus")) << c.name;
        EXPECT_EQ(rig.library.isSynthetic("Haus"), c.haus) << c.name;
        EXPECT_EQ(rig.library.isSynthetic("Baum"), c.baum) << c.name;
        // A word with nothing to play counts as not synthetic, even when both halves of the pack
        // are marked.
        EXPECT_FALSE(rig.library.isSynthetic("Wald")) << c.name;
    }
}
