/*
 * Checks when an update check may begin, on a clock the tests advance by hand. An accepted begin()
 * records the time as the last check and triggers the change callback; a refused one leaves both
 * alone. Forced checks skip the interval but still restart it, and count as forced until end().
 */
#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "app/foundation/time/VirtualTime.h"
#include "app/package/UpdateCheckSchedule.h"

using namespace quendal;
using namespace std::chrono_literals;

namespace {

class UpdateCheckScheduleTest : public ::testing::Test {
protected:
    std::shared_ptr<VirtualTime> time = std::make_shared<VirtualTime>();
    int changes = 0;
    // Declared last because its initializer uses time and changes, and members are built in
    // declaration order.
    UpdateCheckSchedule schedule{time, [this] { ++changes; }};
};

TEST_F(UpdateCheckScheduleTest, AnUnforcedCheckIsDueOnlyMoreThanAnHourAfterTheLast)
{
    // The first check is always due.
    ASSERT_TRUE(schedule.begin(false));
    const Instant first = time->now();
    EXPECT_EQ(schedule.last(), first);
    EXPECT_EQ(changes, 1);
    schedule.end();

    time->advance(UpdateCheckSchedule::kInterval);
    EXPECT_FALSE(schedule.begin(false)) << "exactly an hour later";
    EXPECT_EQ(schedule.last(), first) << "a check not due records nothing";
    EXPECT_EQ(changes, 1);

    time->advance(1s);
    EXPECT_TRUE(schedule.begin(false));
    EXPECT_EQ(schedule.last(), time->now());
    EXPECT_FALSE(schedule.forced());
    EXPECT_EQ(changes, 2);
}

TEST_F(UpdateCheckScheduleTest, AForcedCheckIsAlwaysDueAndKnownAsForcedUntilItEnds)
{
    ASSERT_TRUE(schedule.begin(false));
    time->advance(1s);
    // Accepted although the first check has not ended and only a second has passed.
    EXPECT_TRUE(schedule.begin(true));
    EXPECT_TRUE(schedule.forced());
    EXPECT_EQ(schedule.last(), time->now());
    schedule.end();
    EXPECT_FALSE(schedule.forced());

    // The recorded time of a forced check delays the next unforced one.
    time->advance(30min);
    EXPECT_FALSE(schedule.begin(false));
}

TEST_F(UpdateCheckScheduleTest, SettingTheLastCheckNotifiesOnlyOnChange)
{
    const Instant at = Instant::fromReferenceSeconds(1000.0);
    schedule.setLast(at);
    schedule.setLast(at);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(schedule.last(), at);
}

} // namespace
