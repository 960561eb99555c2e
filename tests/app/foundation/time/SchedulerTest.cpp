/*
 * Checks job scheduling on two schedulers, one whose time moves by hand and one driven by Qt's
 * event loop, and then the system clock. The virtual tests schedule callbacks, move time with
 * advance and compare what ran, so they need no real waiting. Each scheduling call returns a
 * handle that owns its job, which is why handles sit in locals even where nothing reads them
 * again. The event-loop tests do wait for real, with a limit of 5 seconds.
 */
#include <cmath>
#include <tuple>
#include <vector>

#include <QCoreApplication>
#include <QDateTime>
#include <QTest>
#include <gtest/gtest.h>

#include "app/foundation/time/Clock.h"
#include "app/foundation/time/Scheduler.h"
#include "app/foundation/time/VirtualTime.h"

using namespace quendal;
using namespace std::chrono_literals;

TEST(VirtualTime, JobsRunWhenDueInOrderAndSeeTheirOwnTime)
{
    VirtualTime time;
    const Instant start = time.now();
    // Milliseconds since the start, as the wall clock and the monotonic clock see them.
    std::vector<std::tuple<QString, long long, long long>> ran;
    const auto job = [&](QString name) {
        // The name is copied because job's parameter is gone by the time the callback runs.
        return [&, name] {
            // Seconds come as a double, so 0.1 s times 1000 can land just under 100; rounding
            // keeps it from becoming 99.
            ran.emplace_back(name, std::llround(time.now().secondsSince(start) * 1000),
                             std::chrono::duration_cast<std::chrono::milliseconds>(time.monotonic()).count());
        };
    };
    // Scheduled first but due last: due time decides the order, and scheduling order only breaks
    // the tie at 200 ms.
    auto late = time.after(300ms, job("late"));
    auto first = time.after(100ms, job("first"));
    auto tieA = time.after(200ms, job("tieA"));
    auto tieB = time.after(200ms, job("tieB"));

    time.advance(99ms);
    EXPECT_TRUE(ran.empty());
    time.advance(1ms);
    ASSERT_EQ(ran.size(), 1u);
    // One step from 100 ms to 1100 ms passes two due times. The jobs must read 200 and 300, not
    // the 1100 where the step ends.
    time.advance(1s);
    const std::vector<std::tuple<QString, long long, long long>> expected{
        {"first", 100, 100}, {"tieA", 200, 200}, {"tieB", 200, 200}, {"late", 300, 300}};
    EXPECT_EQ(ran, expected);
    EXPECT_NEAR(time.now().secondsSince(start), 1.1, 1e-6);
    EXPECT_EQ(time.monotonic(), 1100ms);
    EXPECT_FALSE(first.isActive());
    EXPECT_EQ(time.pendingJobs(), 0);
}

TEST(VirtualTime, RepeatingJobsRunEachIntervalUntilCancelled)
{
    VirtualTime time;
    int ticks = 0;
    auto job = time.every(250ms, [&] { ++ticks; });
    time.advance(1s);
    // Runs at 250, 500, 750 and 1000 ms: a job due exactly at the end of the step still runs.
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(job.isActive());
    job.cancel();
    EXPECT_FALSE(job.isActive());
    time.advance(1s);
    EXPECT_EQ(ticks, 4);

    // A zero interval would never let time move on; it counts as 1 ms.
    int fast = 0;
    auto spin = time.every(0ms, [&] { ++fast; });
    time.advance(10ms);
    EXPECT_EQ(fast, 10);
}

TEST(VirtualTime, CancellingWorksFromTheHandleItsDestructionAndInsideTheJob)
{
    VirtualTime time;
    int runs = 0;
    auto cancelled = time.after(10ms, [&] { ++runs; });
    cancelled.cancel();
    {
        auto dropped = time.after(10ms, [&] { ++runs; });
    }
    // Declared before the job so that the callback can capture the handle and cancel it while
    // running, here at 30 ms.
    ScheduledJob self;
    int selfRuns = 0;
    self = time.every(10ms, [&] {
        if (++selfRuns == 3)
            self.cancel();
    });
    // Moving a handle keeps the job; assigning over a handle cancels the job it held.
    ScheduledJob moved = time.after(5ms, [&] { runs += 100; });
    ScheduledJob target = std::move(moved);
    // Each job adds a different power of ten, so the sum names those that ran: 100 from the moved
    // job and 10000 from the replacement give 10100, without the 1000.
    ScheduledJob replaced = time.after(5ms, [&] { runs += 1000; });
    replaced = time.after(6ms, [&] { runs += 10000; });

    time.advance(100ms);
    EXPECT_EQ(runs, 10100);
    EXPECT_EQ(selfRuns, 3);
    EXPECT_EQ(time.pendingJobs(), 0);
}

TEST(VirtualTime, JobsScheduledByJobsRunInTheSameAdvanceWhenDue)
{
    VirtualTime time;
    std::vector<int> order;
    // These handles live outside the callback: as locals in it they would be destroyed on its
    // return and cancel their jobs.
    ScheduledJob inner, immediate;
    auto outer = time.after(10ms, [&] {
        order.push_back(1);
        immediate = time.after(0ms, [&] { order.push_back(2); });
        inner = time.after(20ms, [&] { order.push_back(3); });
    });
    time.advance(25ms);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // The inner delay counts from the outer job's own 10 ms, so it is due at 30 ms, 5 ms after the
    // step's end at 25.
    EXPECT_EQ(time.untilNextJob(), 5ms);
    time.advance(5ms);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    // A negative wait means that no job is pending.
    EXPECT_LT(time.untilNextJob(), 0ms);
}

TEST(VirtualTime, WallClockJumpsLeaveMonotonicTimeAndJobsAlone)
{
    VirtualTime time(Instant::fromUnixSeconds(1000.0));
    int runs = 0;
    auto job = time.after(1s, [&] { ++runs; });
    time.setWallTime(Instant::fromUnixSeconds(5000.0));
    EXPECT_EQ(time.now(), Instant::fromUnixSeconds(5000.0));
    EXPECT_EQ(time.monotonic(), 0ms);
    EXPECT_EQ(runs, 0);
    time.advance(1s);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(time.now(), Instant::fromUnixSeconds(5001.0));

    time.setTimeZone(QTimeZone("Europe/Berlin"));
    // 5001 s after the epoch is January 1970, when Berlin is one hour ahead of UTC.
    EXPECT_EQ(time.nowDateTime().offsetFromUtc(), 3600);
    EXPECT_EQ(time.calendar().timeZoneId(), "Europe/Berlin");
}

TEST(VirtualTime, HandlesOutliveTheScheduler)
{
    ScheduledJob job;
    {
        VirtualTime time;
        job = time.after(1s, [] {});
        EXPECT_TRUE(job.isActive());
    }
    EXPECT_FALSE(job.isActive());
    job.cancel();
}

TEST(TimerScheduler, RunsDelayedAndRepeatingJobsOnTheEventLoop)
{
    TimerScheduler scheduler;
    std::vector<QString> ran;
    int ticks = 0;
    ScheduledJob repeating;
    repeating = scheduler.every(1ms, [&] {
        if (++ticks == 3)
            repeating.cancel();
    });
    auto cancelled = scheduler.after(1ms, [&] { ran.push_back("cancelled"); });
    cancelled.cancel();
    auto first = scheduler.after(1ms, [&] { ran.push_back("first"); });
    auto last = scheduler.after(30ms, [&] { ran.push_back("last"); });
    EXPECT_TRUE(ran.empty()) << "nothing runs before the event loop does";

    // On a slow machine either the third tick or the last job can come later, so the wait covers
    // both.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran.size() == 2 && ticks == 3; }, 5000));
    EXPECT_EQ(ran, (std::vector<QString>{"first", "last"}));
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(repeating.isActive());
    EXPECT_FALSE(first.isActive());
}

TEST(TimerScheduler, DroppingTheSchedulerStopsItsJobs)
{
    int runs = 0;
    ScheduledJob job;
    {
        TimerScheduler scheduler;
        job = scheduler.after(1ms, [&] { ++runs; });
    }
    EXPECT_FALSE(job.isActive());
    TimerScheduler other;
    bool sentinel = false;
    // Keeps the event loop running well past the dropped job's 1 ms, so that a surviving job would
    // show in runs.
    auto done = other.after(20ms, [&] { sentinel = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return sentinel; }, 5000));
    EXPECT_EQ(runs, 0);
}

TEST(SystemClock, ReadsTheSystemsWallTimeAndASteadyClock)
{
    const Clock &clock = Clock::system();
    const double before = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    const double now = clock.now().unixSeconds();
    const double after = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    const auto a = clock.monotonic();
    const auto b = clock.monotonic();
    EXPECT_LE(a, b);
    EXPECT_EQ(clock.timeZone(), QTimeZone::systemTimeZone());
}
