// The input meter's fill, warning colour and spoken value, with the strict edges of its rules.
#include <gtest/gtest.h>

#include "core/audio/LevelMeter.h"

using namespace quendal;
using Tone = LevelMeter::Tone;

TEST(LevelMeter, FillsFromMinusSixtyToZeroDecibels)
{
    EXPECT_DOUBLE_EQ(LevelMeter::fillFraction(-120), 0);
    EXPECT_DOUBLE_EQ(LevelMeter::fillFraction(-60), 0);
    EXPECT_DOUBLE_EQ(LevelMeter::fillFraction(-30), 0.5);
    EXPECT_DOUBLE_EQ(LevelMeter::fillFraction(0), 1);
    EXPECT_DOUBLE_EQ(LevelMeter::fillFraction(3), 1);
}

TEST(LevelMeter, ClippingPeakWinsThenQuietLevelWarns)
{
    struct Case {
        double level;
        double peak;
        Tone tone;
    };
    const Case cases[] = {
        {-20, -0.5, Tone::red},     // red whatever the level
        {-80, -0.5, Tone::red},
        {-55, -1.0, Tone::yellow},  // a peak of exactly −1 is not clipping
        {-50, -10, Tone::green},    // a level of exactly −50 is loud enough
        {-50.01, -10, Tone::yellow},
        {-20, -3, Tone::green},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LevelMeter::tone(c.level, c.peak), c.tone) << c.level << " / " << c.peak;
}

TEST(LevelMeter, SpokenValueRoundsTowardZero)
{
    EXPECT_EQ(LevelMeter::wholeDecibels(-23.7), "-23");
    EXPECT_EQ(LevelMeter::wholeDecibels(-120), "-120");
    EXPECT_EQ(LevelMeter::wholeDecibels(-0.4), "0");
    EXPECT_EQ(LevelMeter::wholeDecibels(2.9), "2");
}
