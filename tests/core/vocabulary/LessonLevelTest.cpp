/*
 * Checks which level dominantLevel picks for a list of words, using a five-word vocabulary read
 * from inline JSON. Each case pairs typed words with the expected level, or with nullopt when no
 * word contributes one.
 */
#include <gtest/gtest.h>

#include "core/vocabulary/LessonLevel.h"
#include "core/vocabulary/Vocabulary.h"
#include "core/vocabulary/VocabularyFile.h"

using namespace quendal;

TEST(LessonLevel, MostFrequentKnownLevelOfAllWords)
{
    const Vocabulary vocabulary = VocabularyFile::read(R"({"languages": [], "worlds": [], "words": {
        "Apfel": {"s": "n", "c": "A1", "r": 1}, "Brot": {"s": "n", "c": "A1", "r": 2},
        "Essen": {"s": "n", "c": "A2", "r": 3}, "Reise": {"s": "n", "c": "B1", "r": 4},
        "Tür": {"s": "n", "r": 5}}})");
    struct Case {
        const char *label;
        std::vector<std::string> words;
        std::optional<CEFRLevel> want;
    };
    // In the second case Apfel gives one A1, the repeated Essen gives two A2 and Tür has no level,
    // so A2 wins; the first three words alone would tie and go to A1.
    const std::vector<Case> cases{
        {"A1, A1, A2", {"Apfel", "Brot", "Essen"}, CEFRLevel::a1},
        {"every word counts, not only the first three", {"Apfel", "Essen", "Tür", "Essen"}, CEFRLevel::a2},
        {"looked up like any typed word", {"der apfel", "BROT", "Essen"}, CEFRLevel::a1},
        {"tie goes to the lower level", {"Reise", "Essen"}, CEFRLevel::a2},
        {"unknown and levelless words do not count", {"Tür", "Hausboot"}, std::nullopt},
        {"no words", {}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dominantLevel(vocabulary, c.words), c.want) << c.label;
}
