/*
 * Pins the raw texts of articles and CEFR levels as exact matches, and the strict JSON decoding
 * and encoding built on them.
 */
#include <gtest/gtest.h>

#include "core/vocabulary/Levels.h"

using namespace quendal;

TEST(Levels, RawTextsAreExact)
{
    EXPECT_EQ(articleFromRaw("die"), Article::die);
    for (const char *bad : {"Der", "den", "", "das "})
        EXPECT_FALSE(articleFromRaw(bad)) << bad;
    EXPECT_EQ(levelFromRaw("B2"), CEFRLevel::b2);
    for (const char *bad : {"a1", " A1", "D1", ""})
        EXPECT_FALSE(levelFromRaw(bad)) << bad;
    EXPECT_LT(CEFRLevel::b1, CEFRLevel::c1);
    EXPECT_FALSE(CEFRLevel::a2 < CEFRLevel::a2);
}

TEST(Levels, StrictJsonRefusesUnknownText)
{
    json::Json good = "C1", bad = "c1";
    EXPECT_EQ(json::Node(good).as<CEFRLevel>(), CEFRLevel::c1);
    // Where levelFromRaw returns an empty result for such a text, the strict decoder throws.
    EXPECT_THROW(json::Node(bad, "level").as<CEFRLevel>(), json::DecodeError);
    EXPECT_EQ(json::encode(Article::das).dump(), "\"das\"");
}
