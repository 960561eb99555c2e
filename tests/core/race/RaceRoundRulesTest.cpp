#include <gtest/gtest.h>

#include <set>

#include "core/race/RaceOvertakes.h"
#include "core/race/RacePoll.h"
#include "core/race/RaceRivalDrive.h"
#include "core/race/RaceTime.h"

using namespace quendal;
using RacePoll::Vote;

TEST(RaceTime, RoundsToTenthsAsMinutesSecondsTenths)
{
    EXPECT_EQ(raceTime(7.46), "0:07.5");
    EXPECT_EQ(raceTime(61.0), "1:01.0");
    EXPECT_EQ(raceTime(0), "0:00.0");
    EXPECT_EQ(raceTime(59.96), "1:00.0");
    EXPECT_EQ(raceTime(-3), "0:00.0");
    EXPECT_EQ(raceTime(std::nan("")), "0:00.0");
}

TEST(RacePoll, PracticeNeedsTheOwnYesAndAtLeastHalf)
{
    const auto practice = [](std::vector<Vote> votes, bool final) { return RacePoll::count(votes, "me", true, final); };
    // Ghost and three rivals: own yes, ghost yes and one rival yes, 3 of 5.
    auto c = practice({{"me", true}, {"ghost", true}, {"a", true}, {"b", false}, {"c", false}}, false);
    ASSERT_TRUE(c);
    EXPECT_EQ(*c, (RacePoll::Count{3, 5, true}));
    // Own no: no round, whatever the others say.
    c = practice({{"me", false}, {"a", true}, {"b", true}, {"c", true}}, false);
    EXPECT_FALSE(c->decision);
    // Four voters, own yes and one more: a tie counts.
    c = practice({{"me", true}, {"a", true}, {"b", false}, {"c", false}}, false);
    EXPECT_TRUE(c->decision);
    // A missing vote waits, unless final; the own vote missing at the timeout is no.
    EXPECT_FALSE(practice({{"me", true}, {"a", std::nullopt}}, false));
    c = practice({{"me", std::nullopt}, {"a", true}, {"b", true}}, true);
    EXPECT_EQ(*c, (RacePoll::Count{2, 3, false}));
}

TEST(RacePoll, OnlineNeedsMoreThanHalf)
{
    auto c = RacePoll::count({{"me", true}, {"a", true}, {"b", false}, {"c", false}}, "me", false, false);
    EXPECT_EQ(*c, (RacePoll::Count{2, 4, false}));
    c = RacePoll::count({{"me", false}, {"a", true}, {"b", true}, {"c", true}}, "me", false, false);
    EXPECT_TRUE(c->decision);
    c = RacePoll::count({{"me", true}}, "me", false, false);
    EXPECT_TRUE(c->decision);
}

TEST(RaceOvertakes, NamesTheRacerPassedOrPassing)
{
    bool changed = false;
    // Moved from third to first: the first racer behind that was ahead before.
    auto o = raceOvertake({"a", "b", "me", "c"}, {"me", "a", "b", "c"}, "me", &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(o, (RaceOvertake{true, "a"}));
    // Fell from first to third: the first racer ahead now that was behind before.
    o = raceOvertake({"me", "a", "b"}, {"b", "a", "me"}, "me", &changed);
    EXPECT_EQ(o, (RaceOvertake{false, "b"}));
    // Same place, or the own racer missing: nothing.
    EXPECT_EQ(raceOvertake({"a", "me"}, {"b", "me"}, "me", &changed), std::nullopt);
    EXPECT_FALSE(changed);
    EXPECT_EQ(raceOvertake({}, {"me"}, "me", &changed), std::nullopt);
    EXPECT_FALSE(changed);
}

TEST(RaceRivalDrive, DrawsStayInTheirRangesAndFollowTheChances)
{
    SeededGenerator random(7);
    int crosses = 0, mistakes = 0, emojis = 0, horns = 0;
    constexpr int n = 20000;
    std::set<std::string> seen;
    for (int i = 0; i < n; ++i) {
        const double s = RaceRivalDrive::stationSeconds(random);
        ASSERT_GE(s, 7.0);
        ASSERT_LT(s, 17.0);
        const auto slip = RaceRivalDrive::slip(random);
        crosses += slip == RaceRivalDrive::Slip::cross;
        mistakes += slip == RaceRivalDrive::Slip::mistake;
        const auto r = RaceRivalDrive::reaction(random);
        if (r.emoji) {
            ++emojis;
            seen.insert(*r.emoji);
        }
        horns += r.horn;
    }
    EXPECT_NEAR(crosses / double(n), 0.12, 0.01);
    EXPECT_NEAR(mistakes / double(n), 0.18, 0.01);
    EXPECT_NEAR(emojis / double(n), 0.18, 0.01);
    EXPECT_NEAR(horns / double(n), 0.08, 0.01);
    EXPECT_EQ(seen.size(), 4u);
}

TEST(RaceRivalDrive, GhostKeepsItsTimesButWaitsAtLeastOnePointTwoSeconds)
{
    EXPECT_DOUBLE_EQ(RaceRivalDrive::ghostWait(10.0, 4.0), 6.0);
    EXPECT_DOUBLE_EQ(RaceRivalDrive::ghostWait(10.0, 9.5), 1.2);
    EXPECT_DOUBLE_EQ(RaceRivalDrive::ghostWait(3.0, 20.0), 1.2);
}
