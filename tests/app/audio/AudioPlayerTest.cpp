/*
 * Plays known sample data through an AudioPlayer into a fake output that the tests pull by hand,
 * with virtual time in place of a real clock. Most files are ramps, whose sample values tell their
 * own frame index, so the pulled audio shows exactly which part of the file was heard. Rendering
 * and the report of a segment's end are separate steps: pull() renders, and
 * test::deliverCompletions() hands over the reports. A test can therefore replace or stop a
 * segment between the two.
 */
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "app/audio/AudioPlayer.h"
#include "app/audio/FakeAudioOutput.h"
#include "app/foundation/time/VirtualTime.h"
#include "tests/app/audio/AudioTestSignals.h"

using namespace quendal;
using namespace std::chrono_literals;

namespace {

struct PlayerRig {
    std::shared_ptr<FakeAudioOutput> output = std::make_shared<FakeAudioOutput>();
    VirtualTime time;
    // Declared last because its initializer uses output and time, and members are built in
    // declaration order; it is also destroyed before the clock it refers to.
    AudioPlayer player{output, time};

    void load(int frames, int rate = 16000) { player.setFile(AudioFile::fromSamples(test::ramp(frames), rate)); }
    // Frames the output renders until the player reports the end (at most `limit`).
    std::vector<float> playOut(int limit = 200000)
    {
        // The limit is checked between pulls and ends the loop for a player that doesn't stop by
        // itself, such as a looping one.
        std::vector<float> all;
        while (player.isPlaying() && static_cast<int>(all.size()) < limit) {
            const auto chunk = output->pull(512);
            all.insert(all.end(), chunk.begin(), chunk.end());
            // The player learns of the segment's end here; without this step isPlaying() would
            // stay true and the loop would run to the limit.
            test::deliverCompletions();
        }
        return all;
    }
};

// Indices of the non-silent frames of a ramp playback (frame 0 of a ramp is itself 0).
std::vector<int> indices(const std::vector<float> &played)
{
    std::vector<int> out;
    for (float v : played)
        out.push_back(test::rampIndex(v));
    // Trims only the silence at the end: 0, 1, 2, 0, 0 becomes 0, 1, 2, so a leading frame 0
    // survives. Pure silence becomes an empty list, which the tests read as "nothing was heard".
    while (!out.empty() && out.back() == 0)
        out.pop_back();
    return out;
}

} // namespace

TEST(AudioPlayer, SegmentsArePaddedAndClampedToTheFile)
{
    struct Case {
        double fileSeconds, from, to;
        bool padded;
        double start, end;
    };
    // Padding adds 0.12 s on each side before clamping. In the third row 0.3..0.6 becomes
    // 0.18..0.72; in the first, 0.05..0.9 would become -0.07..1.02 and is cut to 0.0..1.0.
    const Case cases[] = {
        {1.0, 0.05, 0.9, true, 0.0, 1.0},
        {1.0, 0.05, 0.9, false, 0.05, 0.9},
        {2.0, 0.3, 0.6, true, 0.18, 0.72},
        {2.0, 0.0, 2.0, false, 0.0, 2.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to << (c.padded ? " padded" : ""));
        PlayerRig rig;
        rig.load(static_cast<int>(c.fileSeconds * 16000));
        rig.player.play(c.from, c.to, false, c.padded);
        ASSERT_TRUE(rig.player.currentRange());
        EXPECT_NEAR(rig.player.currentRange()->start, c.start, 1e-9);
        EXPECT_NEAR(rig.player.currentRange()->end, c.end, 1e-9);
        EXPECT_NEAR(rig.player.segmentStart(), c.start, 1e-9);
        ASSERT_TRUE(rig.player.isPlaying());
        const auto played = indices(rig.playOut());
        const auto range = *rig.player.currentRange();
        // For the fourth row first is 0 and count is 32000, so the last index heard must be 31999.
        const auto first = static_cast<int>(range.start * 16000);
        const auto count = static_cast<int>((range.end - range.start) * 16000);
        ASSERT_GE(played.size(), 2u);
        // Index 0 is also what silence reads as, so a segment from the file's start is judged by
        // its last index and its length instead.
        if (first > 0) {
            EXPECT_EQ(played.front(), first);
        }
        EXPECT_EQ(played.back(), first + count - 1);
        EXPECT_EQ(static_cast<int>(played.size()), count);
        EXPECT_FALSE(rig.player.isPlaying());
        EXPECT_FALSE(rig.player.isTicking());
    }
}

TEST(AudioPlayer, EmptySegmentStopsAndNoFileDoesNothing)
{
    PlayerRig rig;
    rig.load(16000);
    rig.player.play(0.1, 0.8, true, false);
    ASSERT_TRUE(rig.player.isPlaying());

    // An empty segment stops the current playback but keeps loop and range as they were.
    rig.player.play(0.5, 0.5, false, false);
    EXPECT_FALSE(rig.player.isPlaying());
    EXPECT_FALSE(rig.player.loop()); // the stop itself clears loop
    ASSERT_TRUE(rig.player.currentRange());
    EXPECT_NEAR(rig.player.currentRange()->start, 0.1, 1e-9);
    EXPECT_TRUE(indices(rig.output->pull(1024)).empty());

    // Without a file, play does not even stop what plays.
    rig.player.play(0.1, 0.8, false, false);
    ASSERT_TRUE(rig.player.isPlaying());
    rig.player.setFile(nullptr);
    rig.player.play(0.0, 0.5, false, false);
    // Removing the file leaves the running segment alone, and the play() after it returns without
    // effect, while duration() drops to 0 at once.
    EXPECT_TRUE(rig.player.isPlaying());
    EXPECT_EQ(rig.player.duration(), 0.0);
}

// The position is the segment's start plus rendered output seconds times the rate. It is not
// folded back into the segment, so it counts the sound played over all passes.
TEST(AudioPlayer, PositionFollowsPlayerTimeTimesRateAndKeepsGrowingWhileLooping)
{
    PlayerRig rig;
    rig.load(32000);
    rig.player.setRate(0.5f);
    rig.player.play(0.4, 0.6, true, false);
    rig.time.advance(40ms);
    EXPECT_FALSE(rig.player.currentTime()) << "no position before the output rendered";

    // One second of output at half speed: 0.4 + 1.0 × 0.5.
    for (int i = 0; i < 16000 / 500; ++i) {
        rig.output->pull(500);
        test::deliverCompletions();
    }
    // The clock moves after the pulls so that the player's tick can pick up the new output
    // position.
    rig.time.advance(40ms);
    ASSERT_TRUE(rig.player.currentTime());
    EXPECT_NEAR(*rig.player.currentTime(), 0.9, 1e-9);
    EXPECT_TRUE(rig.player.isPlaying()) << "looping";
    // Two more seconds: the position runs past the segment's end instead of wrapping.
    for (int i = 0; i < 32000 / 500; ++i) {
        rig.output->pull(500);
        test::deliverCompletions();
    }
    rig.time.advance(40ms);
    // Three seconds of output in total: 0.4 + 3.0 × 0.5 = 1.9.
    EXPECT_NEAR(*rig.player.currentTime(), 1.9, 1e-9);

    // Stop while looping ends playback for good, and the position is forgotten.
    QSignalSpy timeChanged(&rig.player, &AudioPlayer::currentTimeChanged);
    rig.player.stop();
    test::deliverCompletions();
    EXPECT_FALSE(rig.player.isPlaying());
    EXPECT_FALSE(rig.player.currentTime());
    EXPECT_EQ(timeChanged.count(), 1);
    EXPECT_TRUE(indices(rig.output->pull(4000)).empty());
}

TEST(AudioPlayer, StaleCompletionsOfAReplacedSegmentAreIgnored)
{
    // Looping and one-time segments both run, as the leftover completion must be ignored in either
    // case.
    for (const bool firstLoops : {true, false}) {
        SCOPED_TRACE(firstLoops ? "first looped" : "first once");
        PlayerRig rig;
        rig.load(32000);
        rig.player.play(0.0, 0.25, firstLoops, false); // frames 0 … 3999
        // Renders 1000 of the 4000 frames, so the first segment is cut off in the middle.
        rig.output->pull(1000);
        // The new play stops the first segment; its completion arrives afterwards.
        rig.player.play(1.0, 1.5, false, false); // frames 16000 … 23999
        test::deliverCompletions();
        EXPECT_TRUE(rig.player.isPlaying()) << "the old segment's end is not the new one's";
        EXPECT_TRUE(rig.player.isTicking());

        const auto played = indices(rig.playOut());
        // 0.5 s at 16000 Hz gives 8000 frames; more would mean that part of the first segment was
        // mixed in.
        ASSERT_EQ(played.size(), 8000u);
        EXPECT_EQ(played.front(), 16000);
        EXPECT_EQ(played.back(), 23999);
        EXPECT_FALSE(rig.player.isPlaying());
        // Nothing of the first segment comes back.
        EXPECT_TRUE(indices(rig.output->pull(8000)).empty());
    }
}

TEST(AudioPlayer, LoopRepeatsTheSegmentUntilStopped)
{
    PlayerRig rig;
    rig.load(16000);
    rig.player.play(0.5, 0.55, true, false); // 800 frames from 8000
    std::vector<float> all;
    for (int i = 0; i < 10; ++i) {
        const auto chunk = rig.output->pull(400);
        all.insert(all.end(), chunk.begin(), chunk.end());
        test::deliverCompletions();
    }
    int starts = 0;
    // Frame 8000 is the segment's first, so each time it is heard a new pass has begun. The 4000
    // pulled frames hold five passes of 800, and asking for three leaves some slack.
    for (float v : all)
        starts += test::rampIndex(v) == 8000 ? 1 : 0;
    EXPECT_GE(starts, 3);
    EXPECT_TRUE(rig.player.isPlaying());
    rig.player.stop();
    test::deliverCompletions();
    EXPECT_TRUE(indices(rig.output->pull(2000)).empty());
}

TEST(AudioPlayer, RateKeepsPitchAndChangesSpeedAtOnce)
{
    PlayerRig rig;
    // A sine instead of a ramp, because pitch is measured by counting crossings and needs a steady
    // tone.
    rig.player.setFile(AudioFile::fromSamples(test::sine(440, 32000), 16000));
    rig.player.setRate(0.5f);
    EXPECT_EQ(rig.player.graph(), nullptr) << "no graph before the first play";
    rig.player.play(0.0, 2.0, false, false);
    ASSERT_NE(rig.player.graph(), nullptr);
    EXPECT_EQ(rig.player.graph()->rate(), 0.5f) << "the graph takes the stored rate";

    // Half speed: after 2 s of output only about half the file has been consumed, at 440 Hz.
    std::vector<float> slow;
    // 64 pulls of 500 frames are 32000 frames, two seconds, which use up one of the file's two
    // seconds at half speed.
    for (int i = 0; i < 64; ++i) {
        const auto chunk = rig.output->pull(500);
        slow.insert(slow.end(), chunk.begin(), chunk.end());
        test::deliverCompletions();
    }
    EXPECT_TRUE(rig.player.isPlaying());
    EXPECT_NEAR(test::crossingsPerSecond(slow, 4000, 28000), 440.0, 15.0);

    // Double speed from now on: the remaining second of sound takes about half a second.
    rig.player.setRate(2.0f);
    EXPECT_EQ(rig.player.graph()->rate(), 2.0f);
    const auto fast = rig.playOut();
    EXPECT_FALSE(rig.player.isPlaying());
    // One second of sound at double speed is about 8000 frames. The bound leaves room for buffered
    // output, yet staying at half speed would need about 32000.
    EXPECT_LT(fast.size(), 12000u);
    EXPECT_NEAR(test::crossingsPerSecond(fast, 1000, 6000), 440.0, 25.0);
}

TEST(AudioPlayer, AnOutputThatRefusesLeavesThePlayerStopped)
{
    PlayerRig rig;
    rig.load(16000);
    rig.output->refuses = true;
    QSignalSpy playing(&rig.player, &AudioPlayer::isPlayingChanged);
    rig.player.play(0.0, 1.0, false, false);
    EXPECT_FALSE(rig.player.isPlaying());
    EXPECT_FALSE(rig.player.isTicking());
    // No signal at all, so the player doesn't report playing and then take it back when the output
    // refuses.
    EXPECT_EQ(playing.count(), 0);
    rig.output->refuses = false;
    rig.player.play(0.0, 1.0, false, false);
    EXPECT_TRUE(rig.player.isPlaying());
    // The refused attempt is not counted, so this one start belongs to the second play().
    EXPECT_EQ(rig.output->starts, 1);
    rig.player.play(0.0, 1.0, false, false);
    EXPECT_EQ(rig.output->starts, 1) << "a running engine is not restarted";
}
