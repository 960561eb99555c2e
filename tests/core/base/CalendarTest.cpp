/*
 * Checks the zone-aware day arithmetic of Calendar against instants built from UTC dates. The
 * Berlin cases sit on or near the two clock changes, where a local day is not 24 hours long. An
 * unknown zone name must still give a working calendar, one that counts in UTC.
 */
#include <gtest/gtest.h>

#include "core/time/Calendar.h"

using namespace quendal;

namespace {
// Starts from UTC midnight and adds plain seconds, so expected values do not depend on the zone
// rules under test.
Instant utc(int y, int mo, int d, int h = 0, int mi = 0)
{
    return Calendar::utc().startOfDay(CivilDate{y, mo, d}).plusSeconds(h * 3600.0 + mi * 60.0);
}
} // namespace

TEST(Calendar, DaysAroundDaylightSavingInBerlin)
{
    const Calendar berlin("Europe/Berlin");
    struct Case { CivilDate day; double hours; };
    const Case cases[] = {
        {{2026, 3, 29}, 23}, // clocks go forward
        {{2026, 10, 25}, 25}, // clocks go back
        {{2026, 6, 1}, 24},
    };
    for (const auto &c : cases) {
        const Instant start = berlin.startOfDay(c.day);
        const Instant next = berlin.addDays(start, 1);
        EXPECT_DOUBLE_EQ(next.secondsSince(start), c.hours * 3600.0) << c.day.key();
        EXPECT_EQ(berlin.date(next).key(), berlin.date(start.plusSeconds(c.hours * 3600.0)).key());
        // One second before the next midnight must still fall in the day that began at start.
        EXPECT_EQ(berlin.startOfDay(next.plusSeconds(-1)), start) << c.day.key();
    }
}

TEST(Calendar, LocalMidnightAndDateInZone)
{
    const Calendar berlin("Europe/Berlin");
    // 2026-03-28 23:30 UTC is already the 29th in Berlin (UTC+1).
    const Instant t = utc(2026, 3, 28, 23, 30);
    EXPECT_EQ(berlin.date(t).key(), "2026-03-29");
    EXPECT_EQ(berlin.startOfDay(t), utc(2026, 3, 28, 23, 0));
    EXPECT_EQ(Calendar::utc().date(t).key(), "2026-03-28");
    EXPECT_EQ(berlin.utcOffsetSeconds(utc(2026, 7, 1)), 7200);
    // The two instants are two minutes apart but lie on either side of local midnight (23:59 and
    // 00:01), so the count follows dates, not elapsed time.
    EXPECT_EQ(berlin.daysBetween(utc(2026, 3, 28, 22, 59), utc(2026, 3, 28, 23, 1)), 1);
    EXPECT_EQ(berlin.daysBetween(utc(2026, 12, 31, 12), utc(2026, 1, 1, 12)), -364);
}

TEST(Calendar, AddDaysKeepsWallTimeAcrossChange)
{
    const Calendar berlin("Europe/Berlin");
    const Instant noon = utc(2026, 3, 28, 11); // 12:00 local, UTC+1
    const Instant later = berlin.addDays(noon, 2);
    // Only 47 hours pass between the two noons, because one hour is skipped on the 29th.
    EXPECT_EQ(later, utc(2026, 3, 30, 10)); // 12:00 local, UTC+2
    EXPECT_EQ(berlin.addDays(later, -2), noon);
}

TEST(Calendar, UnknownZoneFallsBackToUtc)
{
    const Calendar nowhere("Mars/Olympus");
    const Instant t = utc(2026, 5, 5, 23, 59);
    EXPECT_EQ(nowhere.date(t).key(), "2026-05-05");
    EXPECT_EQ(nowhere.startOfDay(t), utc(2026, 5, 5));
}
