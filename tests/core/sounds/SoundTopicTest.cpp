/*
 * Pins down the built-in German sound topics: their order, exact ids, word pairs, categories,
 * explanations and JSON form. Topics are fetched from one shared list, either whole, by id or by
 * category, and compared as id lists through the ids helper. The JSON test then encodes each
 * topic, reads it back, and damages one good document in many ways to show that decoding refuses
 * it.
 */
#include <gtest/gtest.h>

#include "TopicIds.h"
#include "core/sounds/SoundTopics.h"

using namespace quendal;
using quendal::test::ids;
using Category = SoundTopic::Category;

TEST(SoundTopic, WordsAreDistinctInPairOrder)
{
    EXPECT_EQ(SoundTopics::topic("u-ue")->words(),
              (std::vector<std::string>{"Mutter", "Mütter", "Bruder", "Brüder", "Kuchen", "Küche", "Fuß", "Füße",
                                        "Zug", "Züge", "Hut", "Hüte"}));
    // The second "Nacht" is dropped, so "Löcher" follows "Nächte".
    EXPECT_EQ(SoundTopics::topic("ich-ach")->words(),
              (std::vector<std::string>{"nicht", "Nacht", "Bücher", "Buch", "Nächte", "Löcher", "Loch", "ich",
                                        "ach"}));
    EXPECT_TRUE(SoundTopic{}.words().empty());
    // Comparison is exact: case variants both stay.
    SoundTopic t;
    // The pairs flatten to Ofen, offen, offen, Offen; the repeated "offen" goes and three words
    // remain.
    t.pairs = {{"Ofen", "offen"}, {"offen", "Offen"}};
    EXPECT_EQ(t.words(), (std::vector<std::string>{"Ofen", "offen", "Offen"}));
}

TEST(SoundTopic, GermanListAndLookups)
{
    EXPECT_EQ(ids(SoundTopics::all()), (std::vector<std::string>{"u-ue", "i-ue", "o-oe", "e-ae", "lang-kurz",
                                                                  "ich-ach", "ei-ie", "r", "cluster", "stress"}));
    EXPECT_EQ(SoundTopics::topic("r")->title, "R am Wortende");
    // Ids match exactly, so a different case or an empty id gives an empty result instead of a
    // near match.
    EXPECT_FALSE(SoundTopics::topic("R"));
    EXPECT_FALSE(SoundTopics::topic("U-UE"));
    EXPECT_FALSE(SoundTopics::topic(""));
    // Filtering keeps the order of the full list: "ei-ie" stays last here although "ich-ach"
    // stands before it there.
    EXPECT_EQ(ids(SoundTopics::topics(Category::vowels)),
              (std::vector<std::string>{"u-ue", "i-ue", "o-oe", "e-ae", "lang-kurz", "ei-ie"}));
    EXPECT_EQ(ids(SoundTopics::topics(Category::consonants)), (std::vector<std::string>{"ich-ach", "r", "cluster"}));
    EXPECT_EQ(ids(SoundTopics::topics(Category::prosody)), (std::vector<std::string>{"stress"}));
    // Glosses in parentheses are part of the words.
    EXPECT_EQ(SoundTopics::topic("stress")->pairs.front().b, "übersetzen (Sprache)");
}

TEST(SoundTopic, ExplanationsInTheInterfaceLanguageWhereTheContentHasThem)
{
    // Every German topic has its English explanation; German stays German.
    for (const SoundTopic &topic : SoundTopics::all()) {
        const std::string english = SoundTopics::explanation(topic, "en");
        EXPECT_NE(english, topic.explanation) << topic.id;
        EXPECT_FALSE(english.empty()) << topic.id;
        EXPECT_EQ(SoundTopics::explanation(topic, "de"), topic.explanation) << topic.id;
    }
    // rfind with start position 0 can only match at the very beginning, so a result of 0 means
    // "starts with".
    EXPECT_EQ(SoundTopics::explanation(*SoundTopics::topic("ich-ach"), "en").rfind("After i, e, ä, ö, ü", 0), 0u);
    // Content without a translation keeps its own text, even under a German topic's id.
    SoundTopic other = *SoundTopics::topic("r");
    // Only the text of the copy changes and its id stays "r". A translation chosen by id alone
    // would return the English text for the German r and fail here.
    other.explanation = "The English r is never rolled.";
    EXPECT_EQ(SoundTopics::explanation(other, "en"), other.explanation);
}

TEST(SoundTopic, JsonRoundTripAndStrictDecoding)
{
    for (const auto &topic : SoundTopics::all()) {
        const auto text = json::encode(topic).dump();
        EXPECT_EQ(json::decodeDocument<SoundTopic>(text, "topic.json"), topic) << topic.id;
    }

    // Serves as the sound base document; the checks on it show that the category is stored as its
    // raw string and a pair as an object with keys a and b.
    const json::Json good = SoundTopics::topic("o-oe")->toJson();
    EXPECT_EQ(good.at("category"), "vowels");
    EXPECT_EQ(good.at("pairs").at(0), (json::Json{{"a", "schon"}, {"b", "schön"}}));

    // Each entry is a fresh copy of the good document with a single defect, so a refusal can be
    // traced to that defect. The steps below add 7 missing keys, 4 bad categories, 1 wrong type
    // and 1 incomplete pair, 13 documents in all.
    std::vector<json::Json> broken;
    for (const char *key : {"id", "category", "title", "subtitle", "explanation", "pairs", "assessable"}) {
        broken.push_back(good);
        broken.back().erase(key);
    }
    // "stress" is a valid topic id but no category, and "Vowels" differs from a valid one only in
    // case.
    for (const char *category : {"Vowels", "vowel", "stress", ""}) {
        broken.push_back(good);
        broken.back()["category"] = category;
    }
    broken.push_back(good);
    // A string that reads like a boolean must not be converted to one.
    broken.back()["assessable"] = "true";
    broken.push_back(good);
    broken.back()["pairs"][0].erase("b");
    for (const auto &doc : broken)
        EXPECT_THROW(json::decodeDocument<SoundTopic>(doc.dump(), "topic.json"), json::DecodeError) << doc.dump();
}

TEST(SoundTopic, CategoryRawValues)
{
    EXPECT_EQ(SoundTopic::allCategories, (std::array{Category::vowels, Category::consonants, Category::prosody}));
    // Goes from value to raw string and back, so a category whose two conversions disagree is
    // caught.
    for (auto c : SoundTopic::allCategories)
        EXPECT_EQ(soundCategoryFromRaw(rawValue(c)), c);
    EXPECT_FALSE(soundCategoryFromRaw("Prosody"));
}
