/*
 * Checks how ScrubPlayer turns finger positions in seconds into sample targets, starts and pauses
 * its output, and takes over new samples. Each test drives a ScrubRig, whose fake output and
 * virtual clock move only when told to: pull() plays the audio side and renders, and advance()
 * lets the position and pause timers run. The order therefore matters: samples first, then a
 * scrub, then pulls to move the head, and a clock step before the published position is read.
 */
#include <memory>
#include <vector>

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "support/FakeAudioOutput.h"
#include "app/audio/ScrubPlayer.h"
#include "app/foundation/time/VirtualTime.h"

using namespace quendal;
using namespace std::chrono_literals;

namespace {

// The player is declared last because its initialiser uses the output and the clock, and members
// are initialised in the order of declaration.
struct ScrubRig {
    std::shared_ptr<FakeAudioOutput> output = std::make_shared<FakeAudioOutput>();
    VirtualTime time;
    ScrubPlayer player{output, time};
};

} // namespace

TEST(ScrubPlayer, TheFingerIsLimitedToTheTakeAndAnEmptyTakeIsIgnored)
{
    ScrubRig rig;
    rig.player.scrub(0.5);
    EXPECT_FALSE(rig.player.isScrubbing()) << "no take";
    EXPECT_FALSE(rig.output->isStarted());

    rig.player.setSamples(std::vector<float>(32000, 0.1f));
    // Seconds are multiplied by 16000 and limited to 0 … 31999, the last index of the take: 0.5
    // gives 8000, while 100 stops at 31999.
    const std::pair<double, double> cases[] = {{100.0, 31999.0}, {-3.0, 0.0}, {0.5, 8000.0}, {1.25, 20000.0}};
    for (const auto &[seconds, target] : cases) {
        rig.player.scrub(seconds);
        EXPECT_EQ(rig.player.state().target(), target) << seconds;
    }
    EXPECT_TRUE(rig.player.isScrubbing());
    EXPECT_EQ(rig.output->sampleRate(), 16000);
}

TEST(ScrubPlayer, ADragSoundsPublishesThePositionAndPausesTheOutputAfterwards)
{
    ScrubRig rig;
    rig.player.setSamples(std::vector<float>(32000, 0.5f));
    QSignalSpy scrubbing(&rig.player, &ScrubPlayer::isScrubbingChanged);
    rig.player.scrub(1.0);
    ASSERT_TRUE(rig.player.isScrubbing());
    EXPECT_TRUE(rig.player.state().active());
    EXPECT_TRUE(rig.output->isRunning());
    EXPECT_TRUE(rig.player.isTicking());

    // The head covers 8 % of the remaining way per pass, so after 300 passes less than a
    // thousandth of a sample is left of the 16000.
    for (int i = 0; i < 300; ++i)
        rig.output->pull(256);
    // The position is published by a timer, so the clock has to move before it can be read.
    rig.time.advance(34ms);
    EXPECT_NEAR(rig.player.position(), 1.0, 1e-3);
    const auto loud = rig.output->pull(640);
    // A still finger settles at 0.75 to 0.83 of the sample value, here about 0.375 to 0.415.
    EXPECT_GT(*std::max_element(loud.begin(), loud.end()), 0.3f);

    rig.player.endScrub();
    EXPECT_FALSE(rig.player.isScrubbing());
    EXPECT_FALSE(rig.player.state().active());
    EXPECT_FALSE(rig.player.isTicking());
    EXPECT_NEAR(rig.player.position(), 1.0, 1e-3) << "the position stays";
    // Together with the next step this pins the pause to exactly 150 ms after the end of the drag.
    rig.time.advance(149ms);
    EXPECT_TRUE(rig.output->isRunning()) << "the fade plays out first";
    rig.time.advance(1ms);
    EXPECT_FALSE(rig.output->isRunning());
    EXPECT_TRUE(rig.output->pull(256).empty());
    EXPECT_EQ(scrubbing.count(), 2);

    // A second end changes nothing; the next drag resumes the same output.
    rig.player.endScrub();
    EXPECT_EQ(scrubbing.count(), 2);
    rig.player.scrub(0.5);
    EXPECT_TRUE(rig.output->isRunning());
    // The output was resumed, not started a second time.
    EXPECT_EQ(rig.output->starts, 1);
}

TEST(ScrubPlayer, ANewDragWithinThePauseDelayKeepsTheOutputRunning)
{
    ScrubRig rig;
    rig.player.setSamples(std::vector<float>(32000, 0.5f));
    rig.player.scrub(0.5);
    rig.player.endScrub();
    rig.time.advance(100ms);
    rig.player.scrub(0.7);
    EXPECT_TRUE(rig.player.isScrubbing());
    EXPECT_TRUE(rig.player.isTicking()) << "the position timer restarts";
    // By now 300 ms have passed since the first drag ended, so its 150 ms pause would have struck
    // had the new drag not called it off.
    rig.time.advance(200ms);
    EXPECT_TRUE(rig.output->isRunning());
    EXPECT_TRUE(rig.player.isScrubbing());
}

TEST(ScrubPlayer, ATakeHandedOverBetweenDragsPlaysFromItsStartAtTheNextDrag)
{
    ScrubRig rig;
    rig.player.setSamples(std::vector<float>(32000, 0.5f));
    rig.player.scrub(1.5);
    // Moves the head away from 0, so that its return to the start can be seen below.
    for (int i = 0; i < 100; ++i)
        rig.output->pull(256);
    rig.player.endScrub();
    rig.time.advance(200ms);

    rig.player.setSamples(std::vector<float>(20000, 0.25f));
    EXPECT_EQ(rig.player.state().target(), 0.0);
    rig.player.scrub(0.25);
    // One pull is one pass, which takes the head from 0 to 8 % of 4000, that is 320 samples or
    // 0.02 s.
    rig.output->pull(64);
    // The new take is in force and the head starts from 0 toward the finger.
    EXPECT_EQ(rig.player.state().samples().size(), 20000u);
    EXPECT_DOUBLE_EQ(rig.player.state().head(), 4000.0 * 0.08);
    rig.time.advance(34ms);
    EXPECT_NEAR(rig.player.position(), 4000.0 * 0.08 / 16000, 1e-12);
}

TEST(ScrubPlayer, ATakeHandedOverMidDragLimitsTheFingerOnlyOnceItSounds)
{
    ScrubRig rig;
    rig.player.setSamples(std::vector<float>(32000, 0.5f));
    rig.player.scrub(1.5);
    for (int i = 0; i < 10; ++i)
        rig.output->pull(256);

    // The shorter take waits for the next render pass; until then the finger moves over the
    // take that sounds.
    rig.player.setSamples(std::vector<float>(20000, 0.25f));
    // 1.9 s is sample 30400: inside the old take of 32000 but past the end of the new one.
    rig.player.scrub(1.9);
    EXPECT_EQ(rig.player.state().target(), 1.9 * 16000);
    rig.output->pull(64);
    EXPECT_EQ(rig.player.state().samples().size(), 20000u);
    rig.player.scrub(1.9);
    EXPECT_EQ(rig.player.state().target(), 19999.0);
}

TEST(ScrubPlayer, AnOutputThatRefusesLeavesThePlayerIdleUntilTheNextMovement)
{
    ScrubRig rig;
    rig.player.setSamples(std::vector<float>(32000, 0.5f));
    // A refused start must leave no trace of the drag; the next movement tries again by itself.
    rig.output->refuses = true;
    rig.player.scrub(0.5);
    EXPECT_FALSE(rig.player.isScrubbing());
    EXPECT_FALSE(rig.player.state().active());
    EXPECT_FALSE(rig.player.isTicking());
    rig.output->refuses = false;
    rig.player.scrub(0.6);
    EXPECT_TRUE(rig.player.isScrubbing());
}
