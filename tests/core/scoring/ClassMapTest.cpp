/*
 * Checks how a recognizer vocabulary, a map from token to output column, is turned into sound
 * classes for a language. Construction merges spellings into classes, sorts the class names and
 * fills a table from column to class index, with the blank kept apart. Lookups by name must agree
 * with that order, so the tests compare names, table and index together.
 */
#include <gtest/gtest.h>

#include "core/json/StrictJson.h"
#include "core/scoring/ClassMap.h"

using namespace quendal;
using PhonemeScoring::ClassMap;
using PhonemeScoring::Vocabulary;

namespace {

using Members = std::vector<std::optional<int>>;
constexpr std::nullopt_t none = std::nullopt;

} // namespace

TEST(ClassMap, BuildsFromTheRecognizerVocabularyFile)
{
    const auto vocabulary = json::decodeDocument<Vocabulary>(
        R"({"<pad>": 0, "<s>": 1, "</s>": 2, "<unk>": 3, "|": 4, "aː": 5, "ɑ": 6, "ˈa": 7, "a": 8, "t": 9, "ʔ": 10, "ə": 11})",
        "phoneme_vocab.json");
    const ClassMap map(vocabulary, "de");
    EXPECT_EQ(map.names, (std::vector<std::string>{"a", "t", "ə"}));
    // The five special tokens keep their columns but get no class. Columns 5 to 8 are spellings of
    // a, and ʔ in column 10 counts as t in German.
    EXPECT_EQ(map.memberClass, (Members{none, none, none, none, none, 0, 0, 0, 0, 1, 1, 2}));
    EXPECT_EQ(map.blank, 0);
    EXPECT_EQ(map.index.at("ə"), 2);

    const ClassMap persian(vocabulary, "fa");
    EXPECT_EQ(persian.names, (std::vector<std::string>{"a", "t", "ɑ", "ə", "ʔ"}));
    // Persian keeps ɑ and ʔ apart, so the same columns now point to classes of their own.
    EXPECT_EQ(persian.memberClass[6], persian.classIndex("ɑ"));
    EXPECT_EQ(persian.memberClass[10], persian.classIndex("ʔ"));
}

TEST(ClassMap, NamesSortByCodePoint)
{
    const ClassMap map(Vocabulary{{"ə", 0}, {"ts", 1}, {"b", 2}, {"a", 3}, {"ɲ", 4}, {"5", 5}}, "de");
    EXPECT_EQ(map.names, (std::vector<std::string>{"5", "a", "b", "ts", "ə", "ɲ"}));
    for (std::size_t i = 0; i < map.names.size(); ++i)
        EXPECT_EQ(map.index.at(map.names[i]), static_cast<int>(i));
}

TEST(ClassMap, BlankAndGaps)
{
    // With no pad token the blank falls back to column 0, although a sits there. Classes sort as
    // a, d, t, so column 1 holds index 2 and column 5 index 1; the unused columns between stay
    // empty.
    const ClassMap noPad(Vocabulary{{"a", 0}, {"t", 1}, {"d", 5}}, "de");
    EXPECT_EQ(noPad.blank, 0);
    EXPECT_EQ(noPad.memberClass, (Members{0, 2, none, none, none, 1}));

    const ClassMap padLate(Vocabulary{{"a", 0}, {"<pad>", 7}}, "de");
    EXPECT_EQ(padLate.blank, 7);
    // The table runs to the highest id plus one, and the pad token's id counts towards that.
    EXPECT_EQ(padLate.memberClass.size(), 8u);

    const ClassMap empty(Vocabulary{}, "de");
    EXPECT_TRUE(empty.names.empty());
    EXPECT_TRUE(empty.memberClass.empty());
    EXPECT_EQ(empty.blank, 0);
}

TEST(ClassMap, UnusableIdsAreDropped)
{
    // Negative and absurdly large ids name no output column: the tokens are left out, and
    // the huge one does not size the table.
    const ClassMap map(Vocabulary{{"<pad>", -1}, {"a", 0}, {"t", -3}, {"d", ClassMap::kMaxTokenId}, {"k", 2}}, "de");
    EXPECT_EQ(map.names, (std::vector<std::string>{"a", "k"}));
    EXPECT_EQ(map.memberClass, (Members{0, none, 1}));
    EXPECT_EQ(map.blank, 0);
    EXPECT_FALSE(map.classIndex("t"));
}

TEST(ClassMap, SharedIds)
{
    // Two spellings of one class may share a column; two classes cannot.
    const ClassMap same(Vocabulary{{"a", 1}, {"ˈa", 1}, {"t", 2}}, "de");
    EXPECT_EQ(same.memberClass, (Members{none, 0, 1}));

    // Column 1 is claimed by a and o and so belongs to neither; a survives through aː in column 2.
    // The special token in column 3 costs t its place in the same way.
    const ClassMap clash(Vocabulary{{"<pad>", 0}, {"a", 1}, {"o", 1}, {"aː", 2}, {"t", 3}, {"|", 3}}, "de");
    EXPECT_EQ(clash.names, (std::vector<std::string>{"a"})); // o and t have no column of their own
    EXPECT_EQ(clash.memberClass, (Members{none, none, 0, none}));
    EXPECT_FALSE(clash.classIndex("o"));
}

TEST(ClassMap, ClassIndexMatchesCanonicalEquivalents)
{
    const ClassMap map(Vocabulary{{"ç", 0}, {"x", 1}}, "de");
    // The vocabulary has ç as one code point and the lookup passes c with a combining cedilla, so
    // a plain byte comparison would miss it.
    EXPECT_EQ(map.classIndex("c\u0327"), 1); // ç (U+00E7) sorts after x
    EXPECT_EQ(map.classIndex("x"), 0);
    EXPECT_FALSE(map.classIndex("ʃ"));
}
