/*
 * Checks the list of five games and the arithmetic behind their points: raw names, seconds per
 * question, speed bonus, running tally and countdown. The scoring functions take values and return
 * new ones, so the tally tests pass each result into the next call and every later total rests on
 * the answers before it. Time left is a fraction from 1 down to 0, which the bonus turns into 0 to
 * 10 points.
 */
#include <optional>

#include <gtest/gtest.h>

#include "core/games/Game.h"
#include "core/games/GameScoring.h"

using namespace quendal;

TEST(GameCatalogue, RawValuesAreExactAndInListOrder)
{
    ASSERT_EQ(kAllGames.size(), 5u);
    const char *raws[] = {"blitz", "article", "gap", "oddOne", "trueFalse"};
    const double seconds[] = {6, 4, 10, 10, 10};
    for (std::size_t i = 0; i < kAllGames.size(); ++i) {
        EXPECT_EQ(rawValue(kAllGames[i]), raws[i]);
        EXPECT_EQ(gameFromRaw(raws[i]), kAllGames[i]);
        EXPECT_EQ(gameSeconds(kAllGames[i]), seconds[i]);
    }
    EXPECT_EQ(gameFromRaw("Blitz"), std::nullopt);
    EXPECT_EQ(gameFromRaw("oddone"), std::nullopt);
    EXPECT_EQ(gameTitle(Game::article), "der die das");
    EXPECT_EQ(gameSubtitle(Game::blitz), "See the meaning, tap the %@ word. Fast.");
    EXPECT_EQ(gameSubtitle(Game::trueFalse), "Hear a sentence \u2013 is it correct?");
    EXPECT_EQ(gameSymbol(Game::trueFalse), "checkmark.circle.badge.xmark");
}

TEST(GameScoring, SpeedBonusRoundsHalvesAwayFromZero)
{
    struct Case {
        std::optional<double> timeLeft;
        double seconds;
        int bonus;
    };
    // The bonus is ten times the fraction, rounded: 0.95 gives 9.5 and so 10, 0.05 gives 0.5 and
    // so 1, 0.04 gives 0. Zero or negative seconds give a flat 5 whatever the fraction, while a
    // timed question without a fraction gives 0.
    const Case cases[] = {
        {0.95, 6, 10}, {0.04, 6, 0}, {0.05, 6, 1}, {1.0, 4, 10}, {0.0, 4, 0}, {std::nullopt, 10, 0},
        {0.5, 0, 5},   {std::nullopt, 0, 5}, {0.3, -1, 5},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gameSpeedBonus(c.timeLeft, c.seconds), c.bonus)
            << c.timeLeft.value_or(-1) << " of " << c.seconds << " s";
}

TEST(GameScoring, RightAnswersEarnBaseSpeedAndStreakFromTheThird)
{
    GameTally tally;
    tally = scoreGameAnswer(tally, true, 0.95, 6);
    // The fields run points, current streak, longest streak, right answers. Here 10 base and 10
    // speed points make 20.
    EXPECT_EQ(tally, (GameTally{20, 1, 1, 1}));
    tally = scoreGameAnswer(tally, true, 0.0, 6);
    EXPECT_EQ(tally, (GameTally{30, 2, 2, 2}));
    tally = scoreGameAnswer(tally, true, 0.5, 6);
    // The third right answer in a row is the first to add the 5 streak points.
    EXPECT_EQ(tally, (GameTally{30 + 10 + 5 + 5, 3, 3, 3}));
    tally = scoreGameAnswer(tally, true, 0.1, 6);
    EXPECT_EQ(tally, (GameTally{50 + 10 + 1 + 5, 4, 4, 4}));
    // A wrong answer after a streak of 4 ends it; the longest streak and the points stay.
    tally = scoreGameAnswer(tally, false, 0.9, 6);
    EXPECT_EQ(tally, (GameTally{66, 0, 4, 4}));
    tally = scoreGameAnswer(tally, true, 1.0, 6);
    EXPECT_EQ(tally, (GameTally{86, 1, 4, 5}));
}

TEST(GameScoring, UntimedRightAnswersGiveFifteenThenTwenty)
{
    GameTally tally;
    for (int i = 0; i < 4; ++i)
        tally = scoreGameAnswer(tally, true, std::nullopt, 0);
    EXPECT_EQ(tally.points, 15 + 15 + 20 + 20);
}

TEST(GameScoring, TimeLeftFallsLinearlyAndStopsAtZero)
{
    EXPECT_DOUBLE_EQ(gameTimeLeft(0, 4), 1.0);
    EXPECT_DOUBLE_EQ(gameTimeLeft(1, 4), 0.75);
    EXPECT_DOUBLE_EQ(gameTimeLeft(4, 4), 0.0);
    EXPECT_DOUBLE_EQ(gameTimeLeft(5, 4), 0.0);
    // A negative elapsed time counts as none, so the fraction stays at 1.
    EXPECT_DOUBLE_EQ(gameTimeLeft(-1, 4), 1.0);
}
