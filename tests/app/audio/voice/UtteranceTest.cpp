/*
 * Checks the plain values behind an utterance: the mapping of a requested rate to an utterance
 * rate, that rate in words per minute, the trimming of a transcription, and the ids. The functions
 * need no backend or settings, so each test is a table of inputs and expected values or a direct
 * comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/audio/voice/Utterance.h"

using namespace quendal;

TEST(Utterance, RequestedRatesMapToUtteranceRatesNeverFasterThanNormal)
{
    struct Case {
        float requested, expected;
    };
    // 0.59 and 0.6 pin the step from 0.33 to 0.42, with 0.6 on the upper side. Rates above 1 and
    // NaN give the normal rate.
    const Case cases[] = {
        {0.5F, 0.33F}, {0.59F, 0.33F}, {0.6F, 0.42F}, {0.75F, 0.42F}, {0.9F, Utterance::kDefaultRate},
        {1.0F, Utterance::kDefaultRate}, {1.25F, Utterance::kDefaultRate}, {2.0F, Utterance::kDefaultRate},
        {std::numeric_limits<float>::quiet_NaN(), Utterance::kDefaultRate},
    };
    for (const Case &c : cases)
        EXPECT_EQ(utteranceRate(c.requested), c.expected) << c.requested;
}

TEST(Utterance, UtteranceRatesBecomeWordsPerMinuteAroundTheEnginesNormal)
{
    struct Case {
        float rate;
        int wpm;
    };
    // One unit of rate is 350 words per minute: 0.42 gives 147, and 0.33 gives 115.5, rounded to
    // 116. Results are held between 80 and 450, so 0.1 (35) and 5.0 (1750) hit the limits, while
    // infinity falls back to 175.
    const Case cases[] = {
        {Utterance::kDefaultRate, 175}, {0.42F, 147}, {0.33F, 116}, {0.1F, 80}, {1.0F, 350}, {5.0F, 450},
        {std::numeric_limits<float>::infinity(), 175},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wordsPerMinute(c.rate), c.wpm) << c.rate;
}

TEST(Utterance, IpaIsAttachedTrimmedOfSlashesBracketsAndBlanks)
{
    struct Case {
        std::optional<QString> given;
        std::optional<QString> attached;
    };
    const Case cases[] = {
        {QStringLiteral("/ˈhaʊs/"), QStringLiteral("ˈhaʊs")},
        {QStringLiteral("[ˈhaʊs]"), QStringLiteral("ˈhaʊs")},
        {QStringLiteral("  ˈhaʊs "), QStringLiteral("ˈhaʊs")},
        {QStringLiteral(" /[ˈhaʊs]/ "), QStringLiteral("ˈhaʊs")},
        {QStringLiteral("ˈhaʊs ˈtyːɐ"), QStringLiteral("ˈhaʊs ˈtyːɐ")}, // inside untouched
        {QStringLiteral("/ /"), QString()},                            // trims to nothing: attached empty
        {QString(), std::nullopt},                                     // empty: plain text
        {std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        const Utterance u = Utterance::make(QStringLiteral("Haus"), c.given);
        EXPECT_EQ(u.text, "Haus");
        // Comparing optionals keeps an attached empty string apart from no transcription at all.
        EXPECT_EQ(u.ipa, c.attached) << c.given.value_or("<none>").toStdString();
        EXPECT_EQ(u.rate, Utterance::kDefaultRate);
        EXPECT_FALSE(u.voice.has_value());
    }
}

TEST(Utterance, EveryUtteranceHasItsOwnIdEvenForTheSameText)
{
    const Utterance a = Utterance::make("Haus");
    const Utterance b = Utterance::make("Haus");
    EXPECT_NE(a.id, 0U);
    EXPECT_NE(a.id, b.id);
}
