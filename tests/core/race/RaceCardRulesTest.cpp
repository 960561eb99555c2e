/*
 * Checks the small helpers that decide how a race card looks and reads: time text, option layout,
 * option language, correction, spoken word and medal. The tests share no state; they pass plain
 * values or a hand-filled RaceStation and compare what comes back. Table-driven cases stream their
 * input into the message, so a failure names the case.
 */
#include <gtest/gtest.h>

#include "core/race/RaceCardRules.h"
#include "core/race/RaceTime.h"

using namespace quendal;

TEST(RaceCardRules, TimesReadAsTheResultTableShowsThem)
{
    // Rounding to tenths has to come before the split into minutes: 59.96 rounds to 60.0 and must
    // read 1:00.0, not 0:60.0.
    const struct {
        double seconds;
        const char *text;
    } cases[] = {{0, "0:00.0"}, {83.44, "1:23.4"}, {59.96, "1:00.0"}, {600, "10:00.0"}, {0.05, "0:00.1"}, {3599.94, "59:59.9"}};
    for (const auto &c : cases)
        EXPECT_EQ(raceTime(c.seconds), c.text) << c.seconds;
}

TEST(RaceCardRules, FourShortOptionsFormTheGridEverythingElseAColumnOrARow)
{
    using K = RaceStationKind;
    const std::vector<std::string> four{"der Hund", "die Katze", "das Haus", "Garten"};
    // The last option has 17 characters, one more than the 16 that still fit, and a single long
    // option is enough to lose the grid.
    const std::vector<std::string> longOne{"der Hund", "die Katze", "das Haus", "seventeen letters"};
    // 16 user-perceived characters, more bytes than that.
    const std::vector<std::string> umlauts{"äöüäöüäöüäöüäöüä", "b", "c", "d"};
    const struct {
        K kind;
        std::vector<std::string> options;
        bool grid;
    } cases[] = {
        {K::meaning, four, true},          {K::meaning, longOne, false},
        {K::gap, {"a", "b", "c"}, false},  {K::compare, umlauts, true},
        {K::article, {"der", "die", "das", "x"}, false}, {K::trueFalse, {"Right", "Wrong", "a", "b"}, false},
        {K::speak, four, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(raceOptionsInGrid(c.kind, c.options), c.grid) << rawValue(c.kind) << " " << c.options.back();
    EXPECT_TRUE(raceOptionsInRow(K::article));
    EXPECT_TRUE(raceOptionsInRow(K::trueFalse));
    EXPECT_FALSE(raceOptionsInRow(K::hear));
}

TEST(RaceCardRules, OnlyMeaningAndTranslateOptionsAreInTheNativeLanguage)
{
    for (RaceStationKind kind : kAllRaceStationKinds)
        EXPECT_EQ(raceOptionsInNativeLanguage(kind), kind == RaceStationKind::meaning || kind == RaceStationKind::translate)
            << rawValue(kind);
}

TEST(RaceCardRules, TheCorrectionShowsAfterAWrongAnswerOrAtAGap)
{
    RaceStation s;
    s.kind = RaceStationKind::trueFalse;
    s.resolution = "Ich habe einen Hund.";
    EXPECT_FALSE(raceShowsCorrection(s, false)) << "no base, no correction";
    s.correctionBase = "Ich habe ein Hund.";
    EXPECT_TRUE(raceShowsCorrection(s, false));
    EXPECT_FALSE(raceShowsCorrection(s, true));
    // The base set above is still there; at a gap it shows even after a right answer.
    s.kind = RaceStationKind::gap;
    EXPECT_TRUE(raceShowsCorrection(s, true));
}

TEST(RaceCardRules, SpokenWordAndMedals)
{
    RaceStation s;
    s.prompt = "die Frau";
    EXPECT_EQ(raceSpokenWord(s), "die Frau");
    // Once set, the word wins over the prompt, which also carries the article.
    s.word = "Frau";
    EXPECT_EQ(raceSpokenWord(s), "Frau");
    EXPECT_EQ(raceMedal(1), "\U0001F3C6");
    EXPECT_EQ(raceMedal(2), "\U0001F948");
    EXPECT_EQ(raceMedal(3), "\U0001F949");
    EXPECT_EQ(raceMedal(4), "\U0001F3C1");
    EXPECT_EQ(raceMedal(9), "\U0001F3C1");
}
