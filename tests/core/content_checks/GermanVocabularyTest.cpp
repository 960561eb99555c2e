// Checks of the built-in German vocabulary and its translation files: they decode with the
// core's decoders, lessons and headwords agree, every noun has an article and a plural (or a
// recorded reason for none), and the files in resources/ are the ones the sources build.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/content_checks/GermanContentFiles.h"
#include "core/vocabulary/TranslationFile.h"
#include "core/vocabulary/Vocabulary.h"

namespace quendal {
namespace {

using namespace contentcheck;


// Joins the items with ", " for failure messages and cuts a long list short. With the default of
// 20, a list of 21 prints its first 20 and then ", …", while a list of exactly 20 prints whole
// with no ellipsis. An empty list gives an empty string.
std::string listed(const std::vector<std::string> &items, std::size_t most = 20)
{
    std::string out;
    for (std::size_t i = 0; i < items.size() && i < most; ++i)
        out += (i ? ", " : "") + items[i];
    return items.size() > most ? out + ", …" : out;
}

// Counts the headwords of each level and compares the counts with the minimums twice, once from
// the levels found and once from the levels required. Either loop alone would leave a gap: the
// first cannot see a level with no words, the second cannot see a level that has no minimum.
TEST(GermanVocabulary, DecodesWithEnoughWordsForEveryTaughtLevel)
{
    const Vocabulary &v = germanVocabulary();
    EXPECT_GE(v.lessons().size(), 250u);
    std::map<CEFRLevel, std::size_t> counts;
    for (const auto &[word, entry] : v.entries()) {
        // An assertion that ends the test, because the next line dereferences the level.
        ASSERT_TRUE(entry.level.has_value()) << word;
        ++counts[*entry.level];
    }
    // The levels the course teaches so far and the words each needs at least.
    const std::map<CEFRLevel, std::size_t> least{
        {CEFRLevel::a1, 850}, {CEFRLevel::a2, 500}, {CEFRLevel::b1, 1100}, {CEFRLevel::b2, 1300}, {CEFRLevel::c1, 1300}};
    // A level found in the data but absent from the table must still reach 1000 words, so a new
    // level cannot slip in with a handful of entries. Adding it to the table replaces that
    // default.
    for (const auto &[level, count] : counts)
        EXPECT_GE(count, least.contains(level) ? least.at(level) : 1000u) << rawValue(level);
    // Indexing creates a missing level with a count of 0, so a required level without words fails
    // here, for example 0 against 850 for A1.
    for (const auto &[level, count] : least)
        EXPECT_GE(counts[level], count) << rawValue(level);
}

TEST(GermanVocabulary, NoHeadwordIsRepeated)
{
    // The raw text is searched because a parsed JSON object keeps one value per key, so a repeated
    // headword would no longer be visible after parsing.
    EXPECT_TRUE(repeatedKeys(readText(kResources / "vocab_de.json")).empty());
    std::map<std::string, std::string> seen; // world file of each headword
    for (const auto &file : jsonFilesIn(kSources / "vocab")) {
        const auto world = readJson(file); // the loop must not outlive the document
        // A failed emplace leaves the first file name in place, so the message can name both the
        // earlier and the current file.
        for (const auto &[word, record] : world.at("words").items())
            EXPECT_TRUE(seen.emplace(word, file.filename().string()).second)
                << word << " is in " << seen[word] << " and " << file.filename().string();
    }
}

// Walks worlds, topics and lessons down to the words and checks the link in both directions: a
// lesson's word must be a headword whose entry names the same topic, and a headword must turn up
// in some lesson.
TEST(GermanVocabulary, LessonsHoldHeadwordsOnceEach)
{
    const Vocabulary &v = germanVocabulary();
    // Groups of lower-case ASCII letters and digits joined by single hyphens. An id like "food-2"
    // matches, while "Food", "food--2" and "-food" do not.
    const std::regex topicId("[a-z0-9]+(-[a-z0-9]+)*");
    // Records the lesson of each word seen. It catches a word placed in two lessons and afterwards
    // shows which headwords were never placed.
    std::map<std::string, std::string> lessonOf;
    for (const auto &world : v.worlds())
        for (const auto &topic : world.topics) {
            EXPECT_TRUE(std::regex_match(topic.id, topicId)) << topic.id;
            EXPECT_FALSE(topic.titleDE.empty() || topic.titleEN.empty()) << topic.id;
            for (const auto &lesson : topic.lessons) {
                // Both ends are allowed: 6 and 10 words pass, 5 and 11 fail.
                EXPECT_GE(lesson.words.size(), 6u) << lesson.id;
                EXPECT_LE(lesson.words.size(), 10u) << lesson.id;
                for (const auto &word : lesson.words) {
                    const auto entry = v.entries().find(word);
                    EXPECT_NE(entry, v.entries().end()) << lesson.id << ": " << word << " is no headword";
                    // The expectation above does not stop the test, so the end iterator must be
                    // kept from being dereferenced here.
                    if (entry != v.entries().end()) {
                        EXPECT_EQ(entry->second.topic, topic.id) << word;
                    }
                    // On a repeat, the map keeps the first lesson, which the message then shows
                    // beside the current one.
                    EXPECT_TRUE(lessonOf.emplace(word, lesson.id).second)
                        << word << " is in " << lessonOf[word] << " and " << lesson.id;
                }
            }
        }
    // This can be filled only after the walk over the lessons is complete, since a word may be
    // placed in the very last one.
    std::vector<std::string> unused;
    for (const auto &[word, entry] : v.entries())
        if (!lessonOf.contains(word))
            unused.push_back(word);
    EXPECT_TRUE(unused.empty()) << "headwords in no lesson: " << listed(unused);
}

TEST(GermanVocabulary, EveryHeadwordHasGlossExampleAndItsOwnRank)
{
    // Maps each rank to the first word that holds it, so that two words with the same rank can be
    // reported together.
    std::map<int, std::string> rankOwner;
    for (const auto &[word, entry] : germanVocabulary().entries()) {
        // A missing gloss is turned into an empty one, so both cases fail with the same check. The
        // example below is treated likewise.
        EXPECT_FALSE(entry.gloss.value_or("").empty()) << word;
        EXPECT_FALSE(entry.example.value_or("").empty()) << word;
        EXPECT_FALSE(entry.partOfSpeech.empty()) << word;
        EXPECT_GT(entry.rank, 0) << word;
        // When the rank is already taken, emplace returns the existing element, and the message
        // names that earlier word.
        const auto [owner, fresh] = rankOwner.emplace(entry.rank, word);
        EXPECT_TRUE(fresh) << word << " shares rank " << entry.rank << " with " << owner->second;
    }
}

TEST(GermanVocabulary, NounsHaveArticleAndPluralOrAReasonForNone)
{
    // Maps a noun to the text that explains its missing plural. The entries are checked against it
    // first, then its keys against the entries, so a leftover key for a removed or reclassified
    // word also fails.
    const auto reasons = readJson(kSources / "no-plural.json");
    for (const auto &[word, entry] : germanVocabulary().entries()) {
        if (!entry.isNoun()) {
            // Other parts of speech must carry neither field; one of them alone is enough to fail.
            EXPECT_FALSE(entry.article || entry.plural) << word << " is no noun";
            continue;
        }
        EXPECT_TRUE(entry.article.has_value()) << word;
        // An empty reason counts as none. The contains check has to come first, because indexing a
        // constant JSON object needs an existing key.
        const bool reasoned = reasons.contains(word) && !reasons[word].get<std::string>().empty();
        // Exactly one of the two must hold. A plural without a reason passes, as does a reason
        // without a plural; having both or neither makes the two values equal and fails.
        EXPECT_NE(entry.plural.has_value(), reasoned) << word << ": a plural or a reason for none, not both";
        if (entry.plural) {
            EXPECT_FALSE(entry.plural->empty()) << word;
        }
    }
    for (const auto &[word, reason] : reasons.items()) {
        // Besides being found, the entry must be spelled exactly like the key, so a lookup that
        // came back with a different headword would not satisfy the check.
        const VocabEntry *entry = germanVocabulary().entry(word);
        EXPECT_TRUE(entry && entry->word == word && entry->isNoun()) << "no-plural.json names " << word;
    }
}

// One expected row: the headword as it is keyed in the vocabulary, and the plural without an
// article. Nouns that do not change, such as Zimmer, repeat the same form as their plural.
struct KnownNoun {
    const char *word;
    Article article;
    const char *plural;
};

// Nouns whose article and plural a learner must get right, several of them irregular.
const KnownNoun kKnownNouns[] = {
    {"Tisch", Article::der, "Tische"},       {"Mutter", Article::die, "Mütter"},
    {"Buch", Article::das, "Bücher"},        {"Auto", Article::das, "Autos"},
    {"Kind", Article::das, "Kinder"},        {"Haus", Article::das, "Häuser"},
    {"Zimmer", Article::das, "Zimmer"},      {"Frau", Article::die, "Frauen"},
    {"Mann", Article::der, "Männer"},        {"Stadt", Article::die, "Städte"},
    {"Zug", Article::der, "Züge"},           {"Museum", Article::das, "Museen"},
    {"Praxis", Article::die, "Praxen"},      {"Visum", Article::das, "Visa"},
    {"Firma", Article::die, "Firmen"},       {"Thema", Article::das, "Themen"},
    {"Datum", Article::das, "Daten"},        {"Zentrum", Article::das, "Zentren"},
    {"Konto", Article::das, "Konten"},       {"Praktikum", Article::das, "Praktika"},
    {"Apfel", Article::der, "Äpfel"},        {"Vogel", Article::der, "Vögel"},
    {"Baum", Article::der, "Bäume"},         {"Hand", Article::die, "Hände"},
    {"Fuß", Article::der, "Füße"},           {"Zahn", Article::der, "Zähne"},
    {"Knie", Article::das, "Knie"},          {"Auge", Article::das, "Augen"},
    {"Herz", Article::das, "Herzen"},        {"Name", Article::der, "Namen"},
    {"Nachbar", Article::der, "Nachbarn"},   {"Kollege", Article::der, "Kollegen"},
    {"Student", Article::der, "Studenten"},  {"Bär", Article::der, "Bären"},
    {"Glas", Article::das, "Gläser"},        {"Messer", Article::das, "Messer"},
    {"Gabel", Article::die, "Gabeln"},       {"Ei", Article::das, "Eier"},
    {"Wurst", Article::die, "Würste"},       {"Kuh", Article::die, "Kühe"},
    {"Maus", Article::die, "Mäuse"},         {"Huhn", Article::das, "Hühner"},
    {"Bett", Article::das, "Betten"},        {"Tür", Article::die, "Türen"},
    {"Wand", Article::die, "Wände"},         {"Dach", Article::das, "Dächer"},
    {"Nacht", Article::die, "Nächte"},       {"Pass", Article::der, "Pässe"},
    {"Arzt", Article::der, "Ärzte"},         {"Ärztin", Article::die, "Ärztinnen"},
};

TEST(GermanVocabulary, KnownNounsHaveTheirArticleAndPlural)
{
    // Adding or dropping a row stops the build until this number is changed too, so the list
    // cannot shrink unnoticed.
    static_assert(std::size(kKnownNouns) == 50);
    for (const auto &known : kKnownNouns) {
        const auto entry = germanVocabulary().entries().find(known.word);
        // Ends the test at the first noun that is absent, since the iterator is dereferenced
        // below.
        ASSERT_NE(entry, germanVocabulary().entries().end()) << known.word;
        EXPECT_EQ(entry->second.article, known.article) << known.word;
        // Comparing as an optional makes an entry without a plural a plain mismatch instead of an
        // invalid access.
        EXPECT_EQ(entry->second.plural, std::optional<std::string>(known.plural)) << known.word;
    }
}

// The translation codes with sources, with files in resources/, and declared in the vocabulary.
TEST(GermanVocabulary, LanguagesAreExactlyThoseWithATranslationFile)
{
    std::set<std::string> withSources, withFiles, declared;
    // With an error code, opening a folder that does not exist gives an empty range instead of an
    // exception. The set of sources then stays empty and the comparison with the built files shows
    // it.
    std::error_code error;
    for (const auto &item : fs::directory_iterator(kSources / "translations", error))
        if (!jsonFilesIn(item.path()).empty())
            withSources.insert(item.path().filename().string());
    for (const auto &file : jsonFilesIn(kResources)) {
        // The stem drops the extension, and the code is what follows the six characters of
        // "vocab_": vocab_fr.json gives "fr". The German file is left out because it is the
        // vocabulary itself.
        const std::string name = file.stem().string();
        if (name.starts_with("vocab_") && name != "vocab_de")
            withFiles.insert(name.substr(6));
    }
    for (const auto &language : germanVocabulary().languages()) {
        EXPECT_TRUE(declared.insert(language.code).second) << language.code << " declared twice";
        const auto known = NativeLanguage::language(language.code);
        ASSERT_TRUE(known.has_value()) << language.code;
        // Compares the whole declared record with the known one, not just its code.
        EXPECT_EQ(language, *known);
    }
    // This comparison and the next share one side, so together they require the three sets to be
    // equal.
    EXPECT_EQ(withFiles, withSources) << "run tools/content/build_content.py";
    EXPECT_EQ(declared, withFiles);
    // A learner of German may pick any other native language: none may wait for its translation.
    for (const auto &language : NativeLanguage::all("de"))
        EXPECT_TRUE(declared.contains(language.code)) << language.code << " has no translation";
}

TEST(GermanVocabulary, TranslationsCoverEveryHeadwordAndExample)
{
    for (const auto &language : germanVocabulary().languages()) {
        // Adds the language code to failures reported within this round of the loop, whose own
        // messages do not mention it.
        SCOPED_TRACE(language.code);
        const std::string name = "vocab_" + language.code + ".json";
        const auto translations = TranslationFile::read(readText(kResources / name), name);
        std::vector<std::string> missing, strangers;
        // A word counts as missing when it has no record, when its translation is empty, or when
        // the German entry has an example and the translation has none. A translated example
        // without a German one is not reported.
        for (const auto &[word, entry] : germanVocabulary().entries()) {
            const auto found = translations.find(word);
            if (found == translations.end() || found->second.word.empty() || (entry.example && !found->second.example))
                missing.push_back(word);
        }
        for (const auto &[word, translation] : translations)
            if (!germanVocabulary().entries().contains(word))
                strangers.push_back(word);
        EXPECT_TRUE(missing.empty()) << missing.size() << " words lack a translation: " << listed(missing);
        EXPECT_TRUE(strangers.empty()) << "not headwords: " << listed(strangers);
    }
}

// The keys whose values differ between two JSON objects, or that only one of them has.
std::vector<std::string> differingKeys(const nlohmann::json &a, const nlohmann::json &b)
{
    // The first loop collects keys that are only in a or have another value in b, the second those
    // only in b, so no key is listed twice. For {x:1, y:2} and {y:3, z:4} the result is x, y, z.
    std::vector<std::string> keys;
    for (const auto &[key, value] : a.items())
        if (!b.contains(key) || b[key] != value)
            keys.push_back(key);
    for (const auto &[key, value] : b.items())
        if (!a.contains(key))
            keys.push_back(key);
    return keys;
}

// resources/ holds what the sources build: a changed source without a new build shows here.
TEST(GermanVocabulary, ResourcesMatchTheirSources)
{
    const auto built = readJson(kResources / "vocab_de.json");
    // Starting from an explicit array and object matters when there are no source files: a default
    // JSON value is null and would not equal an empty array.
    nlohmann::json worlds = nlohmann::json::array(), words = nlohmann::json::object();
    // Worlds form an array, so their order counts: the built file must list them in the order in
    // which the source files are returned here.
    for (const auto &file : jsonFilesIn(kSources / "vocab")) {
        const auto source = readJson(file);
        worlds.push_back(source.at("world"));
        words.update(source.at("words"));
    }
    // The comparison is made inside EXPECT_TRUE, so a failure prints the hint and not both JSON
    // documents.
    EXPECT_TRUE(built.at("worlds") == worlds) << "worlds differ: run tools/content/build_content.py";
    const auto changed = differingKeys(built.at("words"), words);
    EXPECT_TRUE(changed.empty()) << "words differ: " << listed(changed) << "; run tools/content/build_content.py";
    for (const auto &language : germanVocabulary().languages()) {
        nlohmann::json merged = nlohmann::json::object();
        // The files of one language are merged into a single object; if two hold the same key, the
        // later file's value stays.
        for (const auto &file : jsonFilesIn(kSources / "translations" / language.code))
            merged.update(readJson(file));
        const auto stale = differingKeys(readJson(kResources / ("vocab_" + language.code + ".json")), merged);
        EXPECT_TRUE(stale.empty()) << language.code << " differs in " << listed(stale)
                                   << "; run tools/content/build_content.py";
    }
}

} // namespace
} // namespace quendal
