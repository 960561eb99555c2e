/*
 * Drives the question clock and the scoring of a GameRun in virtual time, so seconds pass without
 * waiting. startRound() starts the clock, and a tap through answer() or the timeout closes the
 * question once. next() then opens the following question or finishes the run. The run shares the
 * fixture's time and haptics, which is how the tests see its ticks, pending jobs and
 * notifications.
 */
#include <chrono>
#include <memory>

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "app/foundation/time/VirtualTime.h"
#include "app/play/GameRun.h"
#include "app/foundation/devices/Haptics.h"
#include "tests/support/FakeDevices.h"

using namespace quendal;
using namespace std::chrono_literals;

namespace {

class GameRunClock : public ::testing::Test {
protected:
    std::unique_ptr<GameRun> make(int rounds, double seconds)
    {
        // The one virtual time fills both time parameters, so a single advance() moves everything
        // the run measures. With 0 seconds the run has no clock.
        return std::make_unique<GameRun>(QStringLiteral("article"), CEFRLevel::a1, rounds, seconds, haptics, time, time);
    }

    std::shared_ptr<VirtualTime> time = std::make_shared<VirtualTime>();
    quendal::testing::FakeHaptics haptics;
};

} // namespace

TEST_F(GameRunClock, TheTimeLeftFallsEvery50MsAndATimeoutScoresWrongThenTellsOnce)
{
    auto run = make(3, 4);
    QSignalSpy timeouts(run.get(), &GameRun::timedOut);
    QSignalSpy ticks(run.get(), &GameRun::timeLeftChanged);
    run->startRound();
    EXPECT_EQ(run->timeLeft(), 1.0);
    time->advance(1000ms);
    ASSERT_TRUE(run->timeLeft());
    EXPECT_NEAR(*run->timeLeft(), 0.75, 1e-9);
    // One change comes from startRound() and 1000 / 50 = 20 from the ticks.
    EXPECT_EQ(ticks.count(), 1 + 20);
    time->advance(2950ms);
    // 3950 of 4000 ms are gone, and 50 / 4000 = 0.0125. The next tick is the timeout.
    EXPECT_NEAR(*run->timeLeft(), 0.0125, 1e-9);
    EXPECT_EQ(timeouts.count(), 0);
    time->advance(50ms);
    EXPECT_EQ(timeouts.count(), 1);
    EXPECT_TRUE(run->answered());
    EXPECT_EQ(run->lastCorrect(), false);
    EXPECT_EQ(run->timeLeft(), std::nullopt);
    EXPECT_EQ(haptics.notifications, std::vector{Haptics::Notification::error}) << "the timeout is a wrong answer";
    EXPECT_FALSE(run->clockRunning());
    // A tap after the timeout is ignored; the clock is gone.
    run->answer(true);
    time->advance(1000ms);
    EXPECT_EQ(run->correct(), 0);
    EXPECT_EQ(timeouts.count(), 1);
}

TEST_F(GameRunClock, ATapBeforeTheTimeoutScoresWithTheLastTickAndStopsTheClock)
{
    auto run = make(3, 6);
    QSignalSpy timeouts(run.get(), &GameRun::timedOut);
    run->startRound();
    // 5.7 of 6 s remain, which is 0.95.
    time->advance(300ms); // 0.95 left
    run->answer(true);
    EXPECT_EQ(run->points(), 20);
    EXPECT_EQ(run->streak(), 1);
    EXPECT_EQ(run->best(), 1);
    EXPECT_EQ(run->timeLeft(), std::nullopt);
    run->answer(false);
    EXPECT_EQ(run->streak(), 1) << "a question is scored once";
    EXPECT_EQ(haptics.notifications, std::vector{Haptics::Notification::success}) << "and felt once";
    time->advance(10s);
    EXPECT_EQ(timeouts.count(), 0);
}

TEST_F(GameRunClock, AnUntimedRunHasNoClockAndTheLastNextFinishes)
{
    auto run = make(2, 0);
    run->startRound();
    EXPECT_EQ(run->timeLeft(), std::nullopt);
    EXPECT_FALSE(run->clockRunning());
    run->answer(true);
    // A right answer without a clock earns less than the 20 points of the quick timed one above.
    EXPECT_EQ(run->points(), 15);
    run->next();
    EXPECT_EQ(run->round(), 1);
    EXPECT_FALSE(run->answered());
    EXPECT_EQ(run->lastCorrect(), std::nullopt);
    // Created after the first next(), so it counts the finishing call alone. That call leaves the
    // round at the last index, 1.
    QSignalSpy finished(run.get(), &GameRun::finishedChanged);
    run->next();
    EXPECT_TRUE(run->finished());
    EXPECT_EQ(run->round(), 1);
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(GameRunClock, ARunReleasedWhileItsClockRunsEndsQuietly)
{
    auto run = make(1, 4);
    run->startRound();
    time->advance(100ms);
    EXPECT_EQ(time->pendingJobs(), 1);
    // Releasing the run must take its tick job out of the shared time. A job left behind would
    // fire into a destroyed run in the advance below.
    run.reset();
    EXPECT_EQ(time->pendingJobs(), 0);
    time->advance(10s);
}

TEST_F(GameRunClock, TheOwnerStopsTheClockAndTheNextQuestionStartsItAgain)
{
    auto run = make(2, 10);
    run->startRound();
    run->stopClock();
    // Stopping keeps the time left in place, unlike an answer, which clears it. The question stays
    // open and can still be scored.
    const auto left = run->timeLeft();
    time->advance(20s);
    EXPECT_EQ(run->timeLeft(), left);
    EXPECT_FALSE(run->answered());
    run->answer(false);
    EXPECT_EQ(haptics.notifications, std::vector{Haptics::Notification::error});
    run->next();
    EXPECT_TRUE(run->clockRunning());
    EXPECT_EQ(run->timeLeft(), 1.0);
}
