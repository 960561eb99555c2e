// The vocabulary's word records and translation languages are driven by their field lists: every
// field changed alone changes the comparison, the encoding and the hash, and the streaming
// decoder of the vocabulary file reads back every field the list writes.
#include <gtest/gtest.h>

#include <string>

#include "core/json/RecordFields.h"
#include "core/vocabulary/Vocabulary.h"
#include "core/vocabulary/VocabularyFile.h"
#include "support/RecordFieldChecks.h"

using namespace quendal;
using quendal::testing::expectEveryFieldCounts;

namespace {

VocabEntry fullEntry()
{
    return {.word = "Apfel", .article = Article::der, .plural = "Äpfel", .partOfSpeech = "n", .level = CEFRLevel::a2,
            .topic = "food", .example = "Der Apfel ist rot.", .gloss = "apple", .rank = 120,
            .transliteration = "apfel", .exampleTransliteration = "der apfel"};
}

// A vocabulary file holding these entries, each as the field list writes it.
std::string fileWith(const std::vector<VocabEntry> &entries)
{
    json::Json words = json::Json::object();
    for (const VocabEntry &e : entries)
        words.update(json::encodeFiled(e));
    return json::Json{{"languages", json::Json::array()}, {"worlds", json::Json::array()}, {"words", words}}.dump();
}

} // namespace

TEST(VocabularyRecordFields, EveryFieldChangedAloneChangesTheEncodingAndTheHash)
{
    expectEveryFieldCounts(VocabEntry{.word = "gehen", .partOfSpeech = "v", .rank = 3});
    expectEveryFieldCounts(fullEntry());
    expectEveryFieldCounts(NativeLanguage{"tr", "Türkçe", "Türkisch"});
    EXPECT_EQ(json::encodeFiled(fullEntry()).dump(),
              R"({"Apfel":{"a":"der","c":"A2","e":"Der Apfel ist rot.","etl":"der apfel","g":"apple","p":"Äpfel","r":120,)"
              R"("s":"n","t":"food","tl":"apfel"}})");
}

TEST(VocabularyRecordFields, TheStreamingDecoderReadsEveryFieldTheListWrites)
{
    std::vector<VocabEntry> entries{fullEntry(), VocabEntry{.word = "gehen", .partOfSpeech = "v", .rank = 3}};
    // Each field changed alone, under a word of its own.
    json::forEachField<VocabEntry>([&](const auto &field) {
        for (VocabEntry changed : {fullEntry(), entries[1]}) {
            quendal::testing::alter(changed.*field.member);
            changed.word += "-" + std::to_string(entries.size());
            entries.push_back(changed);
        }
    });
    const Vocabulary v = VocabularyFile::read(fileWith(entries), "vocab_de.json");
    ASSERT_EQ(v.entries().size(), entries.size());
    for (const VocabEntry &e : entries) {
        SCOPED_TRACE(e.word);
        ASSERT_TRUE(v.entries().contains(e.word));
        EXPECT_TRUE(v.entries().at(e.word) == e);
    }
}

TEST(VocabularyRecordFields, ArticleAndLevelTextsOfNoCaseReadAsNoneInEitherDecoder)
{
    const std::string file =
        R"({"languages": [], "worlds": [], "words": {"Tisch": {"a": "Der", "s": "n", "c": "a1", "r": 5}}})";
    const Vocabulary vocabulary = VocabularyFile::read(file, "vocab_de.json");
    const VocabEntry &streamed = vocabulary.entries().at("Tisch");
    const json::Json doc = json::parse(file);
    const VocabEntry listed = json::decodeFiled<VocabEntry>("Tisch", json::Node(doc["words"]["Tisch"]));
    for (const VocabEntry &e : {streamed, listed}) {
        EXPECT_EQ(e.article, std::nullopt);
        EXPECT_EQ(e.level, std::nullopt);
        EXPECT_EQ(e.rank, 5);
    }
    EXPECT_TRUE(streamed == listed);
}
