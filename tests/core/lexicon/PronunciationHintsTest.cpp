#include <gtest/gtest.h>

#include <set>

#include "core/lexicon/PronunciationHints.h"

using namespace quendal;

TEST(PronunciationHints, TableIsComplete)
{
    std::set<std::pair<std::string_view, std::string_view>> pairs;
    std::set<std::string_view> texts;
    for (const auto &h : PronunciationHints::table()) {
        pairs.emplace(h.expected, h.heard);
        texts.insert(h.text);
        EXPECT_EQ(PronunciationHints::hint(h.expected, h.heard), std::string(h.text));
    }
    EXPECT_EQ(pairs.size(), 27u);
    EXPECT_EQ(texts.size(), 25u); // ç and x heard as ʃ, a heard as e and as ɐ share a text
}

TEST(PronunciationHints, LookupIsByTheExactPair)
{
    EXPECT_EQ(PronunciationHints::hint("a", "\u0250"), "Sounded closed. For a open the mouth wide.");
    EXPECT_EQ(PronunciationHints::hint("x", "ʃ"), PronunciationHints::hint("ç", "ʃ"));
    EXPECT_EQ(PronunciationHints::hint("e", "a"), "Sounded like a. For e open the mouth less, tongue forward.");
    EXPECT_NE(PronunciationHints::hint("a", "e"), PronunciationHints::hint("e", "a"));
    EXPECT_EQ(PronunciationHints::hint("\u0250", "a"), std::nullopt);
    EXPECT_EQ(PronunciationHints::hint("t", "d"), std::nullopt);
    EXPECT_EQ(PronunciationHints::hint("", ""), std::nullopt);
    // A decomposed ç is the same class.
    EXPECT_EQ(PronunciationHints::hint("c\u0327", "x"), PronunciationHints::hint("ç", "x"));
    EXPECT_TRUE(PronunciationHints::hint("c\u0327", "x").has_value());
}
