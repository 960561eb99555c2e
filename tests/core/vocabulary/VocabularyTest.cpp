/*
 * Decodes one inline vocabulary file into a shared Vocabulary and checks its entries, its grouping
 * into worlds, topics and lessons, and the lookup of typed words against it. Tests that need other
 * contents build their own: from an entries map for the lower-cased index, or from short JSON
 * texts for malformed files and repeated keys. Translation files are decoded on their own by
 * TranslationFile and do not touch the shared vocabulary.
 */
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/json/StrictJson.h"
#include "core/vocabulary/TranslationFile.h"
#include "core/vocabulary/Vocabulary.h"
#include "core/vocabulary/VocabularyFile.h"

using namespace quendal;

namespace {

// Two worlds; "food" has three lessons, "empty" none, and "home" exists in both worlds.
// Unknown keys, nested ones included, are skipped wherever they stand.
constexpr const char *kFile = R"({
  "meta": {"words": {"Fake": {"s": "n", "r": 1}}, "list": [[{"a": 1}]]},
  "languages": [{"code": "tr", "native": "Türkçe", "de": "Türkisch"}, {"code": "fa", "native": "فارسی", "de": "Persisch"}],
  "worlds": [
    {"id": "daily", "de": "Alltag", "en": "Daily life", "ignored": 1, "topics": [
      {"id": "food", "de": "Essen", "en": "Food", "lessons": [["Apfel", "Essen"], ["essen"], ["Brot", "Fehlt"]]},
      {"id": "empty", "de": "Leer", "en": "Empty", "lessons": []},
      {"id": "home", "de": "Zuhause", "en": "Home", "lessons": [["Tisch"]]}
    ]},
    {"id": "city", "de": "Stadt", "en": "City", "topics": [
      {"id": "home", "de": "Wohnung", "en": "Flat", "lessons": [["Tür", "Hund"]]}
    ]}
  ],
  "words": {
    "Apfel": {"a": "der", "p": "Äpfel", "s": "n", "c": "A1", "t": "food", "e": "Der Apfel ist rot.", "g": "apple", "r": 120},
    "Essen": {"a": "das", "s": "n", "c": "A2", "r": 80},
    "essen": {"s": "v", "c": "A1", "r": 40, "e": null},
    "Brot": {"a": "Der", "s": "n", "c": "a1", "r": 300},
    "Tisch": {"a": "den", "s": "n", "c": "D1", "r": 500.0},
    "Tür": {"a": "die", "p": "Türen", "s": "n", "r": 700},
    "Hund": {"a": "der", "s": "n", "r": 90, "tl": "hunt", "etl": "x"},
    "Katze": {"a": "die", "x": {"r": "no", "deep": [1, {"s": null}]}, "s": "n", "y": [[]], "r": 95},
    "Äpfel": {"s": "n", "r": 121}
  }
})";

// The file is decoded at the first call and kept until the program ends, so references and entry
// pointers taken from it stay valid across tests. It is const because the tests share it.
const Vocabulary &vocabulary()
{
    static const Vocabulary v = VocabularyFile::read(kFile, "vocab_de.json");
    return v;
}

std::string lookedUp(const char *text)
{
    const VocabEntry *e = vocabulary().entry(text);
    return e ? e->word : "<none>";
}

} // namespace

TEST(Vocabulary, DecodesEntriesWithLenientArticleAndLevel)
{
    // Nine counts only the top-level "words": "Fake" sits in a "words" object nested under "meta",
    // which is skipped. "Essen" and "essen" are two entries, as keys differ by case.
    const auto &entries = vocabulary().entries();
    ASSERT_EQ(entries.size(), 9u);

    const VocabEntry apple{"Apfel", Article::der, "Äpfel", "n", CEFRLevel::a1, "food", "Der Apfel ist rot.", "apple", 120, std::nullopt, std::nullopt};
    EXPECT_EQ(entries.at("Apfel"), apple);
    EXPECT_EQ(entries.at("Hund").transliteration, "hunt");
    EXPECT_EQ(entries.at("Hund").exampleTransliteration, "x");
    EXPECT_FALSE(entries.at("essen").example); // null reads as absent
    EXPECT_EQ(entries.at("Tisch").rank, 500);  // a whole number written with a fraction part

    // Unknown texts are no article / no level, and the entries stay.
    for (const char *word : {"Brot", "Tisch"}) {
        // Brot has "Der" and "a1", which differ from valid texts only in case; Tisch has "den" and
        // "D1", which match no value at all.
        EXPECT_FALSE(entries.at(word).article) << word;
        EXPECT_FALSE(entries.at(word).level) << word;
    }

    const auto &langs = vocabulary().languages();
    ASSERT_EQ(langs.size(), 2u);
    EXPECT_EQ(langs[0], (NativeLanguage{"tr", "Türkçe", "Türkisch"}));
    EXPECT_EQ(langs[1].code, "fa");
}

TEST(Vocabulary, GroupsWorldsTopicsAndNumberedLessons)
{
    const auto &v = vocabulary();
    ASSERT_EQ(v.worlds().size(), 2u);
    const Topic &food = v.worlds()[0].topics[0];
    EXPECT_EQ(food.world, "daily");
    EXPECT_EQ(food.titleEN, "Food");
    // The three lessons hold 2 + 1 + 2 words. "Fehlt" is counted although it has no entry.
    EXPECT_EQ(food.wordCount(), 5u);
    // A lesson's id is its topic's id and its number, counted from 1, so index 2 is "food-3".
    EXPECT_EQ(food.lessons[2], (Lesson{"food-3", "food", 3, {"Brot", "Fehlt"}})); // unknown words are kept

    // Numbering restarts per topic; a topic without lessons counts 0 words and adds none.
    EXPECT_EQ(v.worlds()[1].topics[0].lessons[0].id, "home-1");
    EXPECT_EQ(v.topic("empty")->wordCount(), 0u);
    // The ids show the order as well: lessons follow their topics, and "empty" leaves no gap
    // between "food-3" and "home-1".
    std::vector<std::string> ids;
    for (const auto &l : v.worlds()[0].lessons())
        ids.push_back(l.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"food-1", "food-2", "food-3", "home-1"}));

    ids.clear();
    for (const auto &l : v.lessons())
        ids.push_back(l.id);
    // The list over all worlds does not remove duplicates, so "home-1" appears once for each
    // world's "home" topic. Only the lookups by id below settle on one of them.
    EXPECT_EQ(ids, (std::vector<std::string>{"food-1", "food-2", "food-3", "home-1", "home-1"}));

    // Duplicate ids: the earlier world wins everywhere.
    EXPECT_EQ(v.topic("home")->titleDE, "Zuhause");
    // The later "home-1", in the city world, holds "Tür" and "Hund", so the words tell which
    // lesson was found.
    EXPECT_EQ(v.lesson("home-1")->words, std::vector<std::string>{"Tisch"});
    EXPECT_EQ(v.worldContainingTopic("home")->id, "daily");
    EXPECT_EQ(v.lesson("food-2")->words, std::vector<std::string>{"essen"});

    EXPECT_EQ(v.topic("Food"), nullptr); // exact comparison
    EXPECT_EQ(v.lesson("food-4"), nullptr);
    EXPECT_EQ(v.worldContainingTopic("nowhere"), nullptr);
}

TEST(Vocabulary, LookupTrimsStripsArticlesAndFoldsCase)
{
    struct Case { const char *text, *found; };
    // For example, "  die Katze \n" is trimmed to "die Katze", loses "die " and matches the key
    // "Katze". "hund" is no key itself and is found through the lower-cased index. "Der  Hund"
    // loses only "Der ", and the blank left in front is not trimmed again, so nothing matches.
    const Case cases[] = {
        {"Katze", "Katze"},
        {"  die Katze \n", "Katze"},
        {"DIE KATZE", "Katze"},           // article judged on the lower-cased text, word via the index
        {"Katze,", "<none>"},
        {"hund", "Hund"},
        {"Essen", "Essen"},               // exact keys win over the shared index slot
        {"essen", "essen"},
        {"der die Tür", "Tür"},           // two articles, both removed
        {"Der  Hund", "<none>"},          // two spaces leave a leading blank
        {"das", "<none>"},                // an article alone is no prefix
        {"DER\tHund", "<none>"},          // only a plain space follows an article
        {"\u00A0der Hund\u3000", "Hund"}, // Unicode white space is trimmed too
        {"ÄPFEL", "Äpfel"},               // full Unicode lower-casing
        {"die äpfel", "Äpfel"},
        {"", "<none>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lookedUp(c.text), c.found) << '"' << c.text << '"';
}

TEST(Vocabulary, IndexKeepsOneSlotForKeysDifferingInCase)
{
    Vocabulary::Entries entries;
    for (const char *w : {"Essen", "essen", "Straße"})
        entries.emplace(w, VocabEntry{.word = w, .partOfSpeech = "n"});
    // The entries are moved in, so the local map must not be read after this line; the checks go
    // through v.
    const Vocabulary v({}, std::move(entries), {});
    // Three words fold to two keys, "essen" and "straße".
    ASSERT_EQ(v.lowercased().size(), 2u);
    const std::string &slot = v.lowercased().at("essen");
    // Which of the two spellings holds the slot is left open, so either is accepted.
    EXPECT_TRUE(slot == "Essen" || slot == "essen") << slot;
    EXPECT_EQ(v.lowercased().at("straße"), "Straße");
    // "ESSEN" is no exact key, so the answer comes from the shared slot. It is compared with the
    // index itself because the winning spelling is not fixed.
    EXPECT_EQ(lookedUp("ESSEN"), vocabulary().lowercased().at("essen"));
}

// The lower-cased index waits for its first use: lookups racing to it from several threads, and
// a copy made before it, all answer as a vocabulary built with it would.
TEST(Vocabulary, TheLowercasedIndexIsBuiltOnceAtItsFirstUse)
{
    // A vocabulary builds its index once, so each round needs a new one to give the threads
    // another first use to race for.
    for (int round = 0; round < 20; ++round) {
        Vocabulary::Entries entries;
        for (int i = 0; i < 200; ++i) {
            const std::string w = "Wort" + std::to_string(i);
            entries.emplace(w, VocabEntry{.word = w, .partOfSpeech = "n"});
        }
        entries.emplace("Straße", VocabEntry{.word = "Straße", .partOfSpeech = "n"});
        const Vocabulary v({}, std::move(entries), {});
        // Copied before any lookup on v, so the copy is made while the index is still unbuilt.
        const Vocabulary copy = v;

        // Sized before the threads start and never resized, so each thread can write its own
        // element without a lock.
        std::vector<const VocabEntry *> found(4);
        std::vector<std::thread> threads;
        // Each thread captures t by value, since the loop goes on changing it. Odd threads use the
        // capital ẞ and even ones the small ß; both texts lower-case to "die straße", and neither
        // spelling is an exact key, so every thread needs the index.
        for (std::size_t t = 0; t < found.size(); ++t)
            threads.emplace_back([&, t] { found[t] = v.entry(t % 2 ? "DIE STRAẞE" : "die STRAßE"); });
        // Joining makes the threads' writes visible to the checks below, and a std::thread
        // destroyed while still joinable would end the program.
        for (auto &thread : threads)
            thread.join();
        for (std::size_t t = 0; t < found.size(); ++t) {
            ASSERT_NE(found[t], nullptr) << t;
            EXPECT_EQ(found[t]->word, "Straße");
        }
        // The 200 numbered words and "Straße" differ after lower-casing, so each keeps its own
        // slot.
        EXPECT_EQ(v.lowercased().size(), 201u);
        EXPECT_EQ(v.entry("WORT199")->word, "Wort199");
        ASSERT_NE(copy.entry("wort7"), nullptr);
        EXPECT_EQ(copy.entry("wort7")->word, "Wort7");
        // Comparing addresses catches what comparing words cannot: a copy answering from v's
        // entries would give an equal word at another address, and that pointer would dangle once
        // v was gone.
        EXPECT_EQ(copy.entry("wort7"), &copy.entries().at("Wort7")) << "the copy answers from its own entries";
    }
}

TEST(Vocabulary, EntryDerivedTexts)
{
    VocabEntry noun{.word = "Tisch", .article = Article::der, .plural = "Tische", .partOfSpeech = "n"};
    EXPECT_TRUE(noun.isNoun());
    EXPECT_EQ(noun.fullWord(), "der Tisch");
    // The plural takes "die" whatever the noun's own article is, here "der".
    EXPECT_EQ(noun.fullPlural(), "die Tische");

    // Without an article the full word is the bare word, and without a plural there is no full
    // plural.
    VocabEntry verb{.word = "gehen", .partOfSpeech = "v"};
    EXPECT_FALSE(verb.isNoun());
    EXPECT_EQ(verb.fullWord(), "gehen");
    EXPECT_FALSE(verb.fullPlural());
}

TEST(Vocabulary, OutOfShapeFileFailsWhole)
{
    // Leaves two objects open, the file and "words", so a case supplies Hund's value and then "}}"
    // to close them. The case cut short omits these two braces.
    const std::string head = R"({"languages": [], "worlds": [], "words": {"Hund": )";
    struct Case { std::string text, path; };
    // A well-formed text with a missing or wrong value fails at that key's path; a text that
    // cannot be parsed, or whose top level is no object, fails at the root. So 3000000000, a valid
    // number too large for a rank, is reported at "words.Hund.r", but 1e400 at the root.
    const Case cases[] = {
        {"not json", "(root)"},
        {"[]", "(root)"},
        {R"({"languages": [], "worlds": []})", "words"},
        {R"({"languages": [], "words": {}})", "worlds"},
        {R"({"languages": [{"code": "tr", "native": "Türkçe"}], "worlds": [], "words": {}})", "languages[0].de"},
        {R"({"languages": [], "worlds": [{"id": "w", "de": "W", "en": "W", "topics": [{"id": "t", "de": "T", "en": "T", "lessons": ["Hund"]}]}], "words": {}})",
         "worlds[0].topics[0].lessons[0]"},
        {R"({"languages": [], "worlds": [{"id": "w", "de": "W", "en": "W"}], "words": {}})", "worlds[0].topics"},
        {head + R"({"r": 1}}})", "words.Hund.s"},
        {head + R"({"s": "n"}}})", "words.Hund.r"},
        {head + R"({"s": null, "r": 1}}})", "words.Hund.s"},
        {head + R"({"s": "n", "r": 1.5}}})", "words.Hund.r"},
        {head + R"({"s": "n", "r": "3"}}})", "words.Hund.r"},
        {head + R"({"s": "n", "r": 1, "a": 1}}})", "words.Hund.a"}, // lenient text, not lenient type
        {head + R"({"s": "n", "r": 1, "c": ["A1"]}}})", "words.Hund.c"},
        {head + R"({"s": "n", "r": [1]}}})", "words.Hund.r"},
        {head + R"({"s": "n", "r": 3000000000}}})", "words.Hund.r"},
        {head + R"({"s": "n", "r": 1, "p": {"x": 1}}}})", "words.Hund.p"},
        {head + R"("Hund"}})", "words.Hund"},
        {head + R"([]}})", "words.Hund"},
        {head + R"({"s": "n", "r": 1})", "(root)"},       // cut short after a good record
        {head + R"({"s": "n", "r": 1}}} x)", "(root)"},   // trailing text
        {head + R"({"s": "n", "r": 1e400}}})", "(root)"}, // too large for any number type
        {R"({"languages": {}, "worlds": [], "words": {}})", "languages"},
        {R"({"languages": [], "worlds": null, "words": {}})", "worlds"},
        {R"({"languages": [], "worlds": [], "words": null})", "words"},
        {R"({"languages": [], "worlds": [], "words": []})", "words"},
        {head + R"({"s": "n", "r": 1, "x": )" + std::string(100, '[') + std::string(100, ']') + "}}}", "(root)"}, // too deep
    };
    for (const auto &c : cases) {
        // A try block instead of EXPECT_THROW, because the path and file carried by the error are
        // checked too. ADD_FAILURE is reached only if the text was decoded.
        try {
            VocabularyFile::read(c.text, "vocab_de.json");
            ADD_FAILURE() << "decoded: " << c.text;
        } catch (const json::DecodeError &e) {
            // "(root)" is only the table's readable name for the empty path.
            EXPECT_EQ(e.path(), c.path == "(root)" ? "" : c.path) << c.text << " → " << e.what();
            EXPECT_EQ(e.file(), "vocab_de.json");
        }
    }
}

TEST(Vocabulary, RepeatedKeysTakeTheLastValue)
{
    // As in a document tree: a later value replaces an earlier one, a faulty one included.
    const auto v = VocabularyFile::read(R"({"worlds": 1, "languages": [], "worlds": [],
        "words": {"Hund": {"s": 1, "r": "x"}, "Katze": {"s": "n", "r": 1}, "Hund": {"s": "n", "r": 2, "r": 3}}})");
    // The first "Hund" has a number as "s" and a text as "r", yet does no harm because the second
    // replaces it.
    ASSERT_EQ(v.entries().size(), 2u);
    EXPECT_EQ(v.entries().at("Hund").rank, 3);

    // The last value also wins when it is the worse one: the second "Hund" lacks "r", and the read
    // fails instead of falling back to the first.
    EXPECT_THROW(VocabularyFile::read(R"({"languages": [], "worlds": [], "words": {"Hund": {"s": "n", "r": 2}, "Hund": {"s": "n"}}})"),
                 json::DecodeError);
}

TEST(Vocabulary, TranslationFileDecoding)
{
    // The first item is the translated word and the second its example sentence; an empty second
    // item reads as no example, and a further text is ignored.
    const auto t = TranslationFile::read(R"({
        "Hund": ["köpek", "Köpek havlıyor.", "ignored"],
        "Katze": ["kedi"],
        "Essen": ["yemek", ""],
        "leer": [],
        "nichts": [""],
        "essen": ["yemek yemek"]
    })");
    // Six keys give five translations, since "leer" has an empty list and is dropped. "nichts"
    // stays, because its list has an item, even though that is an empty text.
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t.at("Hund"), (Translation{"köpek", "Köpek havlıyor."}));
    EXPECT_EQ(t.at("Katze"), (Translation{"kedi", std::nullopt}));
    EXPECT_EQ(t.at("Essen"), (Translation{"yemek", std::nullopt}));
    EXPECT_EQ(t.at("nichts"), (Translation{"", std::nullopt}));
    EXPECT_EQ(t.at("essen").word, "yemek yemek"); // keys are kept exactly, no case folding
    EXPECT_FALSE(t.contains("leer"));

    // A word given twice keeps its last value, an empty one included.
    EXPECT_FALSE(TranslationFile::read(R"({"Hund": ["köpek"], "Hund": []})").contains("Hund"));
    // The reverse order: an earlier empty list does not keep the word out.
    EXPECT_EQ(TranslationFile::read(R"({"Hund": [], "Hund": ["köpek"]})").at("Hund").word, "köpek");
    // Forms the quick reader leaves to the full parser decode the same.
    EXPECT_EQ(TranslationFile::read("\xEF\xBB\xBF{\"Hund\": [\"k\\u00f6pek\"]}").at("Hund").word, "köpek");

    // One bad value fails the whole file. Null is not taken for an empty list, and a valid first
    // item does not excuse a number after it.
    for (const char *bad : {R"({"Hund": ["köpek", 3]})", R"({"Hund": "köpek"})", R"({"Hund": null})", R"(["köpek"])", "{", R"({"Hund": ["köpek", 1e400]})"})
        EXPECT_THROW(TranslationFile::read(bad, "tr.json"), json::DecodeError) << bad;
}
