// Checks of the German word bank and lexicon: both decode with the core's decoders, the
// word bank holds the lesson words with a transcription each, and every word of the content
// (vocabulary, examples, word bank and every text the lexicon's source list names) has
// phone classes the scoring knows.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/content_checks/GermanContentFiles.h"
#include "core/lexicon/Lexicon.h"
#include "core/scoring/PhoneClasses.h"
#include "core/text/UnicodeText.h"
#include "core/vocabulary/Vocabulary.h"
#include "core/vocabulary/WordBank.h"

namespace quendal {
namespace {

using namespace contentcheck;


// Checks the German word bank and lexicon against each other and against the content that uses
// them. The word bank and lexicon are each read once and shared by the tests. listedTexts follows
// the source list, expands its file patterns with matchesPattern and pulls the texts out according
// to the kind of each source. The last test joins these with the vocabulary and word bank and
// passes them all to tokensWithoutPhones, which must find nothing missing.
const WordBank &wordBank()
{
    static const WordBank bank = WordBank::fromData(readText(kResources / "wordbank_de.json"), "wordbank_de.json");
    return bank;
}

const Lexicon &lexicon() { return germanLexicon(); }

// Walks the JSON recursively and takes strings only once inside is true. That switches on below a
// named member and stays on for everything nested in it. With members {"text"}, {"id": "x",
// "lines": [{"text": "Hallo"}]} gives only "Hallo".
void collectStrings(const nlohmann::json &value, const std::set<std::string> &members, bool inside,
                    std::vector<std::string> &out)
{
    if (value.is_string() && inside)
        out.push_back(value.get<std::string>());
    else if (value.is_array())
        for (const auto &item : value)
            collectStrings(item, members, inside, out);
    else if (value.is_object())
        for (const auto &[key, item] : value.items())
            collectStrings(item, members, inside || members.contains(key), out);
}

// A star stands for any run of characters, including none; a pattern without one must equal the
// name. For "a-b.json" and "a-*.json" the part before the star fits, then ".json" is tried against
// "b.json" and next against ".json", which matches.
bool matchesPattern(std::string_view name, std::string_view pattern)
{
    const auto star = pattern.find('*');
    if (star == std::string_view::npos)
        return name == pattern;
    if (!name.starts_with(pattern.substr(0, star)))
        return false;
    // The end position is included so that a star at the end, or one standing for nothing, can
    // match the empty rest.
    for (std::size_t at = star; at <= name.size(); ++at)
        if (matchesPattern(name.substr(at), pattern.substr(star + 1)))
            return true;
    return false;
}

// Every text of the files that the lexicon's source list names, read as the tool reads them.
std::vector<std::string> listedTexts()
{
    std::vector<std::string> texts;
    std::istringstream lines(readText(kSources / "lexicon-sources.txt"));
    for (std::string line; std::getline(lines, line);) {
        // Cuts off a comment. Without a '#', find returns npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::string kind, path, memberList;
        // Blank lines and lines holding only a comment have no fields and are skipped.
        if (!(fields >> kind >> path))
            continue;
        // The third field is optional and separated by commas, without spaces. When it is absent,
        // members stays empty.
        fields >> memberList;
        std::set<std::string> members;
        std::istringstream memberFields(memberList);
        for (std::string member; std::getline(memberFields, member, ',');)
            members.insert(member);
        // Only the file name may hold a star, because the parent folder is opened as written.
        const fs::path pattern = kRoot / path;
        std::vector<fs::path> files;
        std::error_code error;
        // With the error code, a missing folder gives an empty loop instead of an exception, and
        // the check below reports it for a plain path.
        for (const auto &item : fs::directory_iterator(pattern.parent_path(), error))
            if (matchesPattern(item.path().filename().string(), pattern.filename().string()))
                files.push_back(item.path());
        // A path without a star must exist; a pattern may match no file.
        EXPECT_FALSE(files.empty() && path.find('*') == std::string::npos) << path << " does not exist";
        for (const auto &file : files) {
            if (kind == "text") {
                std::istringstream fileLines(readText(file));
                for (std::string text; std::getline(fileLines, text);)
                    texts.push_back(text);
            } else if (kind == "json") {
                // With no members named, the walk starts inside, so every string value of the file
                // is taken.
                collectStrings(readJson(file), members, members.empty(), texts);
            } else if (kind == "vocab") {
                const auto vocab = readJson(file); // the loop must not outlive the document
                for (const auto &[word, record] : vocab.at("words").items()) {
                    texts.push_back(word);
                    // A record without the member gives an empty text, which adds no tokens to the
                    // coverage check.
                    texts.push_back(record.value("e", ""));
                    texts.push_back(record.value("p", ""));
                }
            } else if (kind == "wordbank") {
                const auto bank = readJson(file);
                for (const auto &row : bank.at("words"))
                    texts.push_back(row.at(0).get<std::string>());
            } else {
                ADD_FAILURE() << "unknown source kind " << kind;
            }
        }
    }
    return texts;
}

std::string joined(const std::set<std::string> &items)
{
    std::string out;
    int shown = 0;
    // Stops adding after 30 items to keep the message short; the caller prints the full count
    // beside it.
    for (const auto &item : items)
        if (shown++ < 30)
            out += item + " ";
    return out;
}

TEST(GermanWordBank, HoldsTheLessonWordsAndMoreWithTranscriptions)
{
    const WordBank &bank = wordBank();
    EXPECT_GE(bank.entries().size(), 2000u);
    EXPECT_FALSE(bank.source().empty());
    std::set<std::string> words;
    for (const auto &entry : bank.entries()) {
        // Compared in lower case, so two entries that differ only in capitals count as the same
        // word.
        EXPECT_TRUE(words.insert(text::toLower(entry.word)).second) << entry.word << " twice";
        EXPECT_TRUE(entry.level >= 1 && entry.level <= 5) << entry.word;
        EXPECT_FALSE(entry.ipa.value_or("").empty()) << entry.word;
        EXPECT_FALSE(entry.areas.empty()) << entry.word;
        // Areas are stored as positions in bank.areas(), counted from 0, so the size itself is
        // already out of range.
        for (int area : entry.areas)
            EXPECT_TRUE(area >= 0 && area < static_cast<int>(bank.areas().size())) << entry.word;
    }
    for (const auto &[word, entry] : germanVocabulary().entries()) {
        // Headwords with a space, such as phrases, are not required in the word bank.
        if (word.find(' ') == std::string::npos) {
            EXPECT_TRUE(bank.ipa(word).has_value()) << word << " is a lesson word but not in the word bank";
        }
    }
    // Each tier is counted by itself, so a large bank cannot hide a tier with fewer than 300
    // words.
    for (const auto tier : {WordBank::Tier::easy, WordBank::Tier::medium, WordBank::Tier::hard})
        EXPECT_GE(bank.count(WordBank::levels(tier), std::nullopt), 300u) << rawValue(tier);
}

TEST(GermanLexicon, EveryEntryUsesKnownPhoneClasses)
{
    const auto &groups = PhonemeScoring::classGroups("de");
    for (const auto &[key, phones] : lexicon().words) {
        EXPECT_FALSE(phones.empty()) << key;
        // A stored key must already be in the form Lexicon::key produces. Lookups normalise the
        // word first, so an entry under another spelling would not be found.
        EXPECT_EQ(Lexicon::key(key), key) << "not a lookup key";
        for (const auto &phone : phones)
            EXPECT_TRUE(groups.contains(phone)) << key << ": " << phone;
    }
}

TEST(GermanLexicon, CoversEveryWordOfTheContent)
{
    std::vector<std::string> headwordsWithout;
    std::vector<std::string> texts;
    for (const auto &[word, entry] : germanVocabulary().entries()) {
        // The headword is looked up as a whole here, and also goes into texts, where it is split
        // into tokens like any sentence.
        if (!lexicon().phones(word))
            headwordsWithout.push_back(word);
        texts.push_back(word);
        texts.push_back(entry.example.value_or(""));
        texts.push_back(entry.plural.value_or(""));
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(headwordsWithout.empty()) << headwordsWithout.size() << " headwords lack an entry, e.g. "
                                          << headwordsWithout.front();
    for (const auto &entry : wordBank().entries())
        texts.push_back(entry.word);
    const auto listed = listedTexts();
    texts.insert(texts.end(), listed.begin(), listed.end());
    // All texts are checked in one call, and the returned set names each missing word once however
    // often it occurs.
    const auto missing = tokensWithoutPhones(texts);
    EXPECT_TRUE(missing.empty()) << missing.size() << " words lack an entry: " << joined(missing)
                                 << "\nrun the lexicon tool (see docs/content.md)";
}

} // namespace
} // namespace quendal
