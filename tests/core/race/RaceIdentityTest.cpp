/*
 * Pins down functions that turn settings, levels and points into keys, flags, addresses, league
 * tiers and station counts. Tables of inputs run through one loop, with the input printed on
 * failure. The cases sit on the edges: a tier's exact minimum, the extremes of 64 bits, and text
 * of the wrong length or case.
 */
#include <gtest/gtest.h>

#include "core/race/RaceIdentity.h"
#include "core/race/RaceLeague.h"
#include "core/race/RaceLimits.h"

using namespace quendal;

TEST(RaceIdentity, StatsAndAwardKeys)
{
    // German levels stay bare and other languages go in front in capitals, so "b1" with "de" is
    // "B1" but with "en" is "EN-B1".
    EXPECT_EQ(raceStatsKey("b1", "de"), "B1");
    EXPECT_EQ(raceStatsKey("b1", "en"), "EN-B1");
    EXPECT_EQ(raceStatsKey("B2", "fa"), "FA-B2");
    // A bare award level belongs to the learner's current language; a prefixed one stays.
    EXPECT_EQ(raceAwardKey("A1", "en"), "EN-A1");
    EXPECT_EQ(raceAwardKey("a1", "de"), "A1");
    EXPECT_EQ(raceAwardKey("EN-A1", "de"), "EN-A1");
}

TEST(RaceIdentity, Flag)
{
    // Each letter maps to its regional indicator, counted from U+1F1E6 for A: D is 3 further on,
    // U+1F1E9.
    EXPECT_EQ(raceFlag("de"), "\U0001F1E9\U0001F1EA");
    EXPECT_EQ(raceFlag("AT"), "\U0001F1E6\U0001F1F9");
    for (const char *notTwoLetters : {"deu", "", "1a", "d", "d ", "ZZZ"})
        EXPECT_EQ(raceFlag(notTwoLetters), "\U0001F30D") << notTwoLetters;
}

TEST(RaceIdentity, ServerAddress)
{
    struct Case {
        const char *setting;
        const char *address;
    };
    const Case cases[]{
        {"  race.example.org \n", "wss://race.example.org/rennen/ws"},
        {"ws://127.0.0.1:8080", "ws://127.0.0.1:8080/rennen/ws"},
        {"ws://127.0.0.1:8080/", "ws://127.0.0.1:8080/rennen/ws"},
        {"wss://host/rennen", "wss://host/rennen"},
        {"host/x/rennen/other", "wss://host/x/rennen/other"},
        {"   ", "wss://race.quendal.app/rennen/ws"},
        {"", "wss://race.quendal.app/rennen/ws"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(raceServerAddress(c.setting), c.address) << c.setting;
}

TEST(RaceLeague, TiersNamesAndColours)
{
    // Minimums are inclusive: 199 is still bronze, 200 is silver.
    const std::pair<std::int64_t, std::string_view> points[]{
        {-5, "bronze"},      {0, "bronze"},       {199, "bronze"},        {200, "silver"},
        {499, "silver"},     {500, "gold"},       {999, "gold"},          {1000, "platinum"},
        {1999, "platinum"},  {2000, "diamond"},   {50000, "diamond"},     {INT64_MIN, "bronze"},
    };
    for (const auto &[p, key] : points)
        EXPECT_EQ(raceLeague(p), key) << p;
    EXPECT_EQ(raceLeagueName("gold"), "Gold");
    EXPECT_EQ(raceLeagueName("GOLD"), "Bronze");
    EXPECT_EQ(raceLeagueName("nonsense"), "Bronze");
    EXPECT_EQ(raceLeagueColor("diamond"), (RaceLeagueColor{0.42, 0.36, 0.95}));
    EXPECT_EQ(raceLeagueColor(""), (RaceLeagueColor{0.70, 0.45, 0.25}));
}

TEST(RaceLeague, TheNextLeagueIsTheFirstMinimumAboveThePoints)
{
    // The comparison is strict, so 200 points look ahead to 500, and from 2000 on there is no next
    // league.
    const std::pair<std::int64_t, std::optional<std::int64_t>> cases[] = {
        {-5, 0}, {0, 200}, {199, 200}, {200, 500}, {999, 1000}, {1999, 2000}, {2000, std::nullopt}, {INT64_MAX, std::nullopt},
    };
    for (const auto &[points, next] : cases)
        EXPECT_EQ(raceNextLeagueMinimum(points), next) << points;
}

TEST(RaceLimits, StationCountsAreClampedWithoutOverflow)
{
    EXPECT_EQ(race::clampStationCount(10), 10);
    EXPECT_EQ(race::clampStationCount(0), 5);
    EXPECT_EQ(race::clampStationCount(-3), 5);
    EXPECT_EQ(race::clampStationCount(101), 100);
    EXPECT_EQ(race::clampStationCount(INT64_MAX), 100);
    EXPECT_EQ(race::clampStationCount(INT64_MIN), 5);
}
