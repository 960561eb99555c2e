/*
 * Checks a button that fires by itself when a countdown fills up, or earlier when it is tapped.
 * Time moves only when a test advances the virtual clock, so every duration below is exact and no
 * test really waits. Touches go in as touchBegan() followed by touchEnded() or touchCancelled(),
 * and a spy counts how often the button fires. The countdown runs only while the button is armed
 * and active, automatic advance is on and no screen reader is active; a touch merely pauses it.
 */
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <limits>

#include "app/ui/AutoAdvanceController.h"
#include "support/VirtualSeconds.h"
#include "support/FakeDevices.h"

using namespace quendal;
using quendal::testing::FakeScreenReader;

namespace {

// A button armed for a 1.2 s countdown, on virtual time and a hand-set screen reader.
class AutoAdvance : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The virtual clock goes in before arming, because arming starts the countdown.
        button.setTime(clock.time.get(), clock.time.get());
        button.setDuration(1.2);
        button.setArmed(true);
    }

    // The clock moves while the finger is down, so `seconds` is the length of the hold that the
    // button measures.
    void press(double seconds)
    {
        button.touchBegan();
        clock.advance(seconds);
        button.touchEnded();
    }
    int fires() const { return static_cast<int>(triggered.count()); }

    test::VirtualSeconds clock;
    // The order of the next three members counts: the button is built with the reader, and the spy
    // with the button. They are destroyed in reverse, so neither outlives what it uses.
    FakeScreenReader reader;
    AutoAdvanceController button{&reader};
    QSignalSpy triggered{&button, &AutoAdvanceController::triggered};
};

TEST_F(AutoAdvance, CountdownFiresOnceWhenTheFillIsComplete)
{
    EXPECT_TRUE(button.running());
    clock.advance(0.6);
    // Half of 1.2 s. The tolerance is there because progress moves in steps of 16 ms, about 0.013
    // each.
    EXPECT_NEAR(button.progress(), 0.5, 0.02);
    // Now at 1.18 s, just short of the end; the next 0.04 s lead to 1.22 s and past it.
    clock.advance(0.58);
    EXPECT_EQ(fires(), 0);
    clock.advance(0.04);
    EXPECT_EQ(fires(), 1);
    EXPECT_DOUBLE_EQ(button.progress(), 1.0);
    EXPECT_TRUE(button.fired());

    // Done: neither time nor a tap fires it again while it stays armed.
    clock.advance(5);
    press(0.05);
    EXPECT_EQ(fires(), 1);
}

TEST_F(AutoAdvance, CountdownAdvancesInSteps)
{
    QSignalSpy steps(&button, &AutoAdvanceController::progressChanged);
    clock.advance(1.3);
    EXPECT_EQ(fires(), 1);
    // 1.2 s in 16 ms steps, plus the reset to zero at the start.
    EXPECT_NEAR(steps.count(), 75, 2);
}

TEST_F(AutoAdvance, AShortTapFiresAtOnceAndTheCountdownDoesNotFireAgain)
{
    clock.advance(0.5);
    press(0.1);
    EXPECT_EQ(fires(), 1);
    clock.advance(3);
    EXPECT_EQ(fires(), 1);
}

TEST_F(AutoAdvance, HoldingPausesTheCountdownAndReleasingResumesIt)
{
    clock.advance(0.3);
    const double before = button.progress();
    button.touchBegan();
    EXPECT_TRUE(button.holding());
    EXPECT_TRUE(button.paused());
    clock.advance(1.0);
    EXPECT_NEAR(button.progress(), before, 0.02);
    button.touchEnded(); // held a whole second: not a tap
    EXPECT_FALSE(button.paused());
    EXPECT_EQ(fires(), 0);

    // Continues from where it stopped: 0.9 s of not-held time remain.
    clock.advance(0.85);
    EXPECT_EQ(fires(), 0);
    clock.advance(0.1);
    EXPECT_EQ(fires(), 1);
}

TEST_F(AutoAdvance, OnlyPressesShorterThanAQuarterSecondFire)
{
    // With the countdown off, only the presses themselves can fire the button, even the one of a
    // full second.
    button.setAutoAdvance(false);
    struct Case {
        double seconds;
        int fires;
    };
    // The limit itself is already too long: 0.24 s fires, 0.25 s does not.
    for (const Case c : {Case{0.0, 1}, Case{0.24, 1}, Case{0.25, 0}, Case{1.0, 0}}) {
        triggered.clear();
        press(c.seconds);
        EXPECT_EQ(fires(), c.fires) << c.seconds;
    }
}

TEST_F(AutoAdvance, WithTheSettingOffItIsAPlainButton)
{
    button.setAutoAdvance(false);
    EXPECT_FALSE(button.running());
    clock.advance(5);
    EXPECT_EQ(fires(), 0);
    EXPECT_DOUBLE_EQ(button.progress(), 0.0);
    press(0.05);
    press(0.05);
    press(0.05);
    EXPECT_EQ(fires(), 3);
    // Not running, so holding never shows the pause symbol.
    button.touchBegan();
    EXPECT_FALSE(button.paused());
    button.touchCancelled();
}

TEST_F(AutoAdvance, AScreenReaderMeansNoCountdownAndTheActionFiresIt)
{
    reader.setActive(true);
    EXPECT_FALSE(button.running());
    clock.advance(5);
    EXPECT_EQ(fires(), 0);
    // With no countdown there is nothing to use up, so each call fires again.
    button.fire(); // the accessibility default action
    button.fire();
    EXPECT_EQ(fires(), 2);
}

TEST_F(AutoAdvance, ChangesThatStopTheCountdownCancelItAndTheNextStartsFromZero)
{
    struct Case {
        const char *what;
        std::function<void(AutoAdvanceController &, FakeScreenReader &, bool)> set; // false stops, true starts again
    };
    const Case cases[] = {
        {"armed", [](AutoAdvanceController &b, FakeScreenReader &, bool on) { b.setArmed(on); }},
        {"setting", [](AutoAdvanceController &b, FakeScreenReader &, bool on) { b.setAutoAdvance(on); }},
        {"screen reader", [](AutoAdvanceController &, FakeScreenReader &r, bool on) { r.setActive(!on); }},
        {"on screen", [](AutoAdvanceController &b, FakeScreenReader &, bool on) { b.setActive(on); }},
    };
    for (const Case &c : cases) {
        // Stopping and starting once gives each case a fresh countdown, since the one before has
        // already fired.
        c.set(button, reader, false);
        c.set(button, reader, true);
        triggered.clear();
        clock.advance(0.7);
        // 0.7 of 1.2 s is about 0.58, so there is real progress to lose.
        ASSERT_GT(button.progress(), 0.5) << c.what;
        c.set(button, reader, false);
        clock.advance(5);
        EXPECT_EQ(fires(), 0) << c.what;
        EXPECT_DOUBLE_EQ(button.progress(), 0.0) << c.what;

        c.set(button, reader, true);
        EXPECT_FALSE(button.fired()) << c.what;
        // A countdown resumed at 0.7 s would fire after another 0.5 s. Silence at 1.1 s and firing
        // by 1.3 s show that it began again at zero.
        clock.advance(1.1);
        EXPECT_EQ(fires(), 0) << c.what << ": starts again from zero";
        clock.advance(0.2);
        EXPECT_EQ(fires(), 1) << c.what;
    }
}

TEST_F(AutoAdvance, ABrokenDurationCompletesOnTheFirstStep)
{
    for (double duration : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        triggered.clear();
        // Disarmed first, so that arming again starts a new countdown with the new duration.
        button.setArmed(false);
        button.setDuration(duration);
        button.setArmed(true);
        // Slightly longer than one 16 ms step, so a single step has to be enough.
        clock.advance(0.02);
        EXPECT_EQ(fires(), 1) << duration;
    }
}

TEST_F(AutoAdvance, ATouchTakenAwayStopsHoldingWithoutFiring)
{
    clock.advance(0.3);
    button.touchBegan();
    clock.advance(0.1);
    // After only 0.1 s, lifting the finger would have been a tap; a cancelled touch must not count
    // as one.
    button.touchCancelled();
    EXPECT_FALSE(button.holding());
    EXPECT_EQ(fires(), 0);
    // 0.3 s before the touch and 0.95 s after it make 1.25 s, enough without the time held.
    clock.advance(0.95);
    EXPECT_EQ(fires(), 1); // the countdown went on
}

} // namespace
