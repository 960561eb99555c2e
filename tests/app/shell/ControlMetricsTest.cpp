/*
 * Checks, without a window, the plain functions that turn numbers into a bar's fill width and into
 * text.
 */
#include <QLocale>
#include <gtest/gtest.h>

#include <limits>

#include "app/ui/ControlMetrics.h"

using namespace quendal;

// The arguments are the track width, the smallest visible fill and the progress. 0.02 of 300 is 6
// and is raised to 8; 1.3 would be 390 and is cut to 300.
TEST(ProgressFillWidth, ClampsAndKeepsADotForAnyProgress)
{
    struct Case {
        double value;
        double expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {0.0, 0.0},  {-0.2, 0.0}, {nan, 0.0},    // nothing to show
        {0.01, 8.0}, {0.02, 8.0},                // a round dot, not a 3-wide sliver
        {0.5, 150.0}, {1.0, 300.0}, {1.3, 300.0}, // clamped at full
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(progressFillWidth(300, 8, c.value), c.expected) << c.value;
    EXPECT_DOUBLE_EQ(progressFillWidth(0, 8, 0.5), 0.0); // not laid out yet
}

// 0.004 is 0.4 % and rounds down to 0%. German puts a no-break space before the sign, and an
// infinite value gives an empty text.
TEST(PercentText, ReadsTheUnclampedValueInTheLocalesNotation)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(percentText(0.5, english), QStringLiteral("50%"));
    EXPECT_EQ(percentText(1.3, english), QStringLiteral("130%"));
    EXPECT_EQ(percentText(0.0, english), QStringLiteral("0%"));
    EXPECT_EQ(percentText(0.004, english), QStringLiteral("0%"));
    EXPECT_EQ(percentText(0.5, german), QStringLiteral("50\u00A0%"));
    EXPECT_EQ(percentText(std::numeric_limits<double>::infinity(), english), QString());
}

// Seven digits would show a separator if the number were grouped.
TEST(PlainNumber, HasNoGrouping)
{
    EXPECT_EQ(plainNumber(1234567), QStringLiteral("1234567"));
    EXPECT_EQ(plainNumber(-12), QStringLiteral("-12"));
}
