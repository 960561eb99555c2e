/*
 * Runs a frame loop on a virtual clock and counts its ticks, so rate, start and stop are checked
 * without real waiting.
 */
#include <gtest/gtest.h>

#include "app/scene/FrameLoop.h"
#include "support/VirtualSeconds.h"

using namespace quendal;
using quendal::test::VirtualSeconds;

TEST(FrameLoop, TicksAtItsRateOnlyWhileRunning)
{
    VirtualSeconds clock;
    int ticks = 0;
    FrameLoop loop(*clock.time, [&] { ++ticks; });
    clock.advance(1);
    EXPECT_EQ(ticks, 0);

    loop.setRunning(true);
    clock.advance(1);
    EXPECT_EQ(ticks, 60);

    // The rate changes while the loop runs: 2 seconds at 30 give the same 60 ticks as 1 second at
    // 60.
    loop.setFramesPerSecond(30);
    ticks = 0;
    clock.advance(2);
    EXPECT_EQ(ticks, 60);

    loop.setRunning(false);
    ticks = 0;
    clock.advance(1);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(clock.time->pendingJobs(), 0);
}

TEST(FrameLoop, ATickMayStopTheLoop)
{
    VirtualSeconds clock;
    int ticks = 0;
    // Declared before it is built because the callback captures it by reference.
    std::unique_ptr<FrameLoop> loop;
    loop = std::make_unique<FrameLoop>(*clock.time, [&] {
        if (++ticks == 3)
            loop->setRunning(false);
    });
    loop->setRunning(true);
    clock.advance(1);
    EXPECT_EQ(ticks, 3);
}
