#include <gtest/gtest.h>

#include <cmath>

#include "core/transcription/DecoderVocabulary.h"

using namespace quendal;
using namespace quendal::transcription;
using PhonemeScoring::ClassMap;
using PhonemeScoring::Vocabulary;

namespace {

ClassMap classMap()
{
    return ClassMap(Vocabulary{{"<pad>", 0}, {"a", 1}, {"b", 2}, {"t", 3}, {"ʃ", 4}}, "de");
}

Lexicon lexicon()
{
    return Lexicon({{"tat", {"t", "a", "t"}},
                    {"bat", {"b", "a", "t"}},
                    {"ab", {"a", "b"}},
                    {"zoo", {"ts", "oː"}}, // classes the model lacks
                    {"schab", {"ʃ", "a", "b"}}},
                   "test");
}

const DecoderWord *find(const DecoderVocabulary &v, const std::string &text)
{
    for (const DecoderWord &w : v.words)
        if (w.text == text)
            return &w;
    return nullptr;
}

} // namespace

TEST(DecoderVocabulary, OpenVocabularyPriorsFollowTheRanks)
{
    const ClassMap map = classMap();
    WordRanking ranking;
    for (const auto &[word, rank] : {std::pair{"ab", 1}, {"tat", 90}, {"Tat", 50}, {"bat", 400}, {"", 2}})
        ranking.add(VocabEntry{.word = word, .rank = rank});
    const DecoderVocabulary v = DecoderVocabulary::open(lexicon(), map, ranking);
    ASSERT_EQ(v.words.size(), 4u); // "zoo" is left out
    EXPECT_EQ(find(v, "zoo"), nullptr);
    ASSERT_NE(find(v, "Tat"), nullptr);
    EXPECT_EQ(find(v, "Tat")->phones, (std::vector<int>{*map.classIndex("t"), *map.classIndex("a"), *map.classIndex("t")}));

    EXPECT_GT(find(v, "ab")->logPrior, find(v, "Tat")->logPrior);
    EXPECT_GT(find(v, "Tat")->logPrior, find(v, "bat")->logPrior);
    // Unranked words count as the median rank (here "Tat"'s 50), not as rarer than every ranked one.
    EXPECT_DOUBLE_EQ(find(v, "schab")->logPrior, find(v, "Tat")->logPrior);
    double total = 0;
    for (const DecoderWord &w : v.words)
        total += std::exp(w.logPrior);
    EXPECT_NEAR(total, 1.0, 1e-9);
}

// Names and nouns the vocabulary lacks keep their capital: the spelling list writes them so.
TEST(DecoderVocabulary, WordsTheVocabularyLacksAreSpelledAsTheSpellingListWritesThem)
{
    Lexicon words({{"berlin", {"b", "a", "t"}}, {"tat", {"t", "a", "t"}}, {"ab", {"a", "b"}}, {"schab", {"ʃ", "a", "b"}}},
                  "test");
    WordRanking ranking;
    ranking.add(VocabEntry{.word = "ab", .rank = 3});
    ranking.spelling = std::make_shared<const SpellingWords>(SpellingWords::fromText("Berlin\nTat\ntat\nAb\n"));
    const DecoderVocabulary v = DecoderVocabulary::open(words, classMap(), ranking);
    std::vector<std::string> texts;
    for (const DecoderWord &w : v.words)
        texts.push_back(w.text);
    // Only capitalised in the list: a name. Listed in lower case too: as the key. The vocabulary's
    // own spelling first; a word the list lacks stays as it is.
    EXPECT_EQ(texts, (std::vector<std::string>{"ab", "Berlin", "schab", "tat"}));
}

TEST(DecoderVocabulary, ClosedVocabularyHoldsOnlyTheGivenWordsEquallyLikely)
{
    const DecoderVocabulary v = DecoderVocabulary::closed({"Tat", "Zoo", "Ab", "Nichts"}, lexicon(), classMap());
    ASSERT_EQ(v.words.size(), 2u);
    EXPECT_EQ(v.words[0].text, "Tat");
    EXPECT_EQ(v.words[1].text, "Ab");
    EXPECT_DOUBLE_EQ(v.words[0].logPrior, std::log(0.5));
    EXPECT_DOUBLE_EQ(v.words[1].logPrior, std::log(0.5));
    EXPECT_TRUE(DecoderVocabulary::closed({}, lexicon(), classMap()).words.empty());
}
