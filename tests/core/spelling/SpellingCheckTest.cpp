/*
 * Tests how spoken code words are judged against a word to be spelled. Single heard words are
 * first mapped to letters, then a whole sequence is aligned with the expected letters, giving one
 * item per letter and a list of extra words. Small helpers split the input text and condense
 * results into strings, so that the case tables stay readable. The last test ties the recogniser's
 * vocabulary to the same letter mapping, so the two have to change together.
 */
#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "core/spelling/SpellingCheck.h"

using namespace quendal;
using namespace quendal::SpellingCheck;
using Kind = SpellingAlphabet::Kind;

namespace {

// Splits at plain spaces only; punctuation stays attached to its word, which lets the cases pass
// in text such as "Anton,".
std::vector<std::string> words(const std::string &spoken)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < spoken.size()) {
        // After the last word find returns npos, which min turns into the text length. For "a n"
        // the word ends are 1 and 3, and the position then moves to 4 and ends the loop.
        const auto end = std::min(spoken.find(' ', at), spoken.size());
        // Two spaces in a row leave an empty stretch, which is skipped and not passed on as an
        // empty word.
        if (end > at)
            out.push_back(spoken.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// One letter per item: C correct, W wrong, M missing.
std::string verdicts(const Result &r)
{
    std::string out;
    for (const auto &item : r.items)
        out += item.status == Status::correct ? 'C' : item.status == Status::wrong ? 'W' : 'M';
    return out;
}

// Lists what was heard for each item, with "-" where nothing was, so the result has as many
// entries as there are items.
std::vector<std::string> heardWords(const Result &r)
{
    std::vector<std::string> out;
    for (const auto &item : r.items)
        out.push_back(item.heardWord.value_or("-"));
    return out;
}

} // namespace

TEST(SpellingCheck, RecognisesSpokenLetters)
{
    struct Case {
        Kind kind;
        const char *spoken;
        std::optional<std::string> letter;
    };
    // The result is the table key, so a group word gives "SCH" or "CH" and not a single letter.
    // Case and surrounding punctuation are ignored, and some words outside the table count as
    // well, such as "Siegfried" for S in the DIN alphabet. A letter name counts only if the table
    // has that letter: "ä" works in German but not in NATO.
    const Case cases[] = {
        {Kind::germanLegacy, "Anton,", "A"},
        {Kind::germanLegacy, "ANTON", "A"},
        {Kind::germanLegacy, "\"Nordpol!\"", "N"},
        {Kind::germanLegacy, "Siegfried", "S"},
        {Kind::germanDIN2022, "siegfried", "S"},
        {Kind::germanDIN2022, "Zeppelin", "Z"},
        {Kind::nato, "Alpha", "A"},
        {Kind::nato, "X-Ray", "X"},
        {Kind::nato, "xray.", "X"},
        {Kind::nato, "Juliet", "J"},
        {Kind::germanLegacy, "Schule", "SCH"},
        {Kind::germanLegacy, "Charlotte", "CH"},
        {Kind::germanDIN2022, "Schule", std::nullopt},
        {Kind::germanDIN2022, "Umlaut-Aachen", "Ä"},
        {Kind::germanLegacy, "Eszett", "ß"},
        {Kind::germanLegacy, "a", "A"},
        {Kind::germanLegacy, "ä", "Ä"},
        {Kind::nato, "ä", std::nullopt},
        {Kind::germanLegacy, "äh", std::nullopt},
        {Kind::germanLegacy, "Umlaut", std::nullopt},
        {Kind::germanLegacy, "...", std::nullopt},
        {Kind::germanLegacy, "-", std::nullopt},
        {Kind::germanLegacy, "", std::nullopt},
        {Kind::germanLegacy, "7", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(letter(c.spoken, SpellingAlphabet::alphabet(c.kind)), c.letter)
            << rawValue(c.kind) << " \"" << c.spoken << '"';

    // An alternative needs its letter in the table, except in the traditional German one.
    EXPECT_FALSE(letter("Siegfried", SpellingAlphabet{Kind::nato, {{"A", "Alfa"}}}));
    // The table holds only A, yet the traditional alphabet still accepts the word for S.
    EXPECT_EQ(letter("Siegfried", SpellingAlphabet{Kind::germanLegacy, {{"A", "Anton"}}}), "S");
}

TEST(SpellingCheck, AlignsHeardLettersWithTheWord)
{
    struct Case {
        Kind kind;
        const char *expected;
        const char *heard;
        const char *verdicts;
        std::vector<std::string> extra;
    };
    // Verdicts follow the expected letters, so their number never depends on how much was heard.
    // With "Anna" and only "Berta", the one heard word is a wrong attempt at the first letter and
    // the other three are missing. "Umlaut" joins the word after it: with "Ulrich" it makes Ü,
    // while "Offenbach" without it is wrong for Ö. Characters without a code word yield no item,
    // so NATO "Müller" has five and "123" none.
    const Case cases[] = {
        {Kind::germanLegacy, "Anna", "Anton Nordpol Nordpol Anton", "CCCC", {}},
        {Kind::germanLegacy, "Anna", "Anton Nordpol Anton", "CCMC", {}},
        {Kind::germanLegacy, "Anna", "Anton Berta Nordpol Anton", "CWCC", {}},
        {Kind::germanLegacy, "Anna", "Anton äh Nordpol Nordpol Anton", "CCCC", {"äh"}},
        {Kind::germanLegacy, "Anna", "Anton Nordpol Nordpol Anton Anton", "CCCC", {"Anton"}},
        {Kind::germanLegacy, "Anna", "a n n a", "CCCC", {}},
        {Kind::germanLegacy, "Anna", "Anton, NORDPOL nordpol Anton.", "CCCC", {}},
        {Kind::germanLegacy, "Anna", "", "MMMM", {}},
        {Kind::germanLegacy, "Anna", "Berta", "WMMM", {}},
        // A surplus heard letter is extra, not a wrong attempt that pushes the rest out of place.
        {Kind::germanLegacy, "Anna", "Anton Anton Nordpol Nordpol Anton", "CCCC", {"Anton"}},
        {Kind::germanLegacy, "Anna", "Berta Anton Nordpol Nordpol Anton", "CCCC", {"Berta"}},
        {Kind::germanLegacy, "Müller", "Martha Übermut Übermut Ludwig Ludwig Emil Richard", "CCCCCC", {"Übermut"}},
        {Kind::germanLegacy, "Müller", "Martha Übermut Ludwig Ludwig Ludwig Emil Richard", "CCCCCC", {"Ludwig"}},
        {Kind::germanLegacy, "Müller", "Martha Umlaut Ulrich Ludwig Ludwig Emil Richard", "CCCCCC", {}},
        // Extra words of the recognition come before surplus and leftover letters.
        {Kind::germanLegacy, "Anna", "Anton Anton äh Nordpol Nordpol Anton Ida", "CCCC", {"äh", "Anton", "Ida"}},
        {Kind::germanDIN2022, "Öl", "Umlaut Offenbach Leipzig", "CC", {}},
        {Kind::germanDIN2022, "Öl", "Umlaut-Offenbach Leipzig", "CC", {}},
        {Kind::germanDIN2022, "Öl", "Offenbach Leipzig", "WC", {}},
        {Kind::germanLegacy, "Öl", "Umlaut, Otto Ludwig", "CC", {}},
        // "Umlaut" before a word that is no letter is extra; the next word is judged on its own.
        {Kind::germanLegacy, "Öl", "Umlaut äh Ökonom Ludwig", "CC", {"Umlaut", "äh"}},
        {Kind::germanLegacy, "Öl", "Ökonom Ludwig Umlaut", "CC", {"Umlaut"}},
        {Kind::nato, "Müller", "Mike Lima Lima Echo Romeo", "CCCCC", {}},
        {Kind::germanLegacy, "123", "", "", {}},
        {Kind::germanLegacy, "123", "Anton", "", {"Anton"}},
        {Kind::germanLegacy, "Straße", "Samuel Theodor Richard Anton Samuel Samuel Emil", "CCCCCCC", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.kind)) + " " + c.expected + " / " + c.heard);
        const auto r = check(c.expected, words(c.heard), SpellingAlphabet::alphabet(c.kind));
        EXPECT_EQ(verdicts(r), c.verdicts);
        EXPECT_EQ(r.extraWords, c.extra);
        // The expected count is taken from the verdict string itself, so the two cannot drift
        // apart when a case is added.
        EXPECT_EQ(r.correctCount(), static_cast<int>(std::count(c.verdicts, c.verdicts + strlen(c.verdicts), 'C')));
        // A perfect result needs every item correct and no extra words. "123" with "Anton" has no
        // items at all, yet the extra word alone makes it imperfect.
        EXPECT_EQ(r.isPerfect(), c.extra.empty() && r.correctCount() == static_cast<int>(r.items.size()));
    }
}

TEST(SpellingCheck, ItemsCarryLetterCodeWordAndHeardText)
{
    const auto &legacy = SpellingAlphabet::alphabet(Kind::germanLegacy);
    // Three words meet four letters. The outer two match A, "Berta" is charged to the first N, and
    // the second N is left with nothing heard.
    const auto r = check("Anna", words("Anton Berta Anton"), legacy);
    const std::vector<Item> items{
        {"A", "Anton", "Anton", Status::correct},
        {"N", "Nordpol", "Berta", Status::wrong},
        {"N", "Nordpol", std::nullopt, Status::missing},
        {"A", "Anton", "Anton", Status::correct},
    };
    EXPECT_EQ(r.items, items);
    EXPECT_FALSE(r.isPerfect());

    const auto din = check("Öl", words("Umlaut Offenbach Leipzig"), SpellingAlphabet::alphabet(Kind::germanDIN2022));
    // Two spoken words were joined to make one letter, so the heard text holds both of them,
    // separated by a space.
    EXPECT_EQ(din.items.front(), (Item{"Ö", "Umlaut Offenbach", "Umlaut Offenbach", Status::correct}));
    // The input says "umlaut" in lower case, but the heard text shows it capitalised.
    EXPECT_EQ(heardWords(check("Öl", words("umlaut Otto Ludwig"), legacy)),
              (std::vector<std::string>{"Umlaut Otto", "Ludwig"}));

    // An empty word with nothing heard has no items and no extras, which counts as perfect.
    EXPECT_TRUE(check("", {}, legacy).isPerfect());
    EXPECT_EQ(rawValue(Status::missing), "missing");
}

// The traditional table spells SCH and CH as one letter carrying a group code word. Spoken as that
// code word or spelled out letter by letter, the group is right; a lone first letter is not.
TEST(SpellingCheck, LetterGroupsOfTheTraditionalTable)
{
    struct Case {
        const char *expected;
        const char *heard;
        const char *verdicts;
        std::vector<std::string> heardWords;
        std::vector<std::string> extra;
    };
    // One item may take up several heard words: "Samuel Cäsar Heinrich" and "Samuel Charlotte"
    // both fill the single SCH item, and their words are joined in its heard text. The six words
    // of the second case therefore still give four items. Saying the group word twice fills the
    // item once and leaves the other as an extra.
    const Case cases[] = {
        {"Schule", "Schule Ulrich Ludwig Emil", "CCCC", {"Schule", "Ulrich", "Ludwig", "Emil"}, {}},
        {"Schule", "Samuel Cäsar Heinrich Ulrich Ludwig Emil", "CCCC",
         {"Samuel Cäsar Heinrich", "Ulrich", "Ludwig", "Emil"}, {}},
        {"Schule", "Samuel Charlotte Ulrich Ludwig Emil", "CCCC", {"Samuel Charlotte", "Ulrich", "Ludwig", "Emil"},
         {}},
        {"Bach", "Berta Anton Charlotte", "CCC", {"Berta", "Anton", "Charlotte"}, {}},
        {"Bach", "Berta Anton Cäsar Heinrich", "CCC", {"Berta", "Anton", "Cäsar Heinrich"}, {}},
        {"Bach", "Berta Anton Cäsar", "CCW", {"Berta", "Anton", "Cäsar"}, {}},
        {"Schule", "Samuel Ulrich Ludwig Emil", "WCCC", {"Samuel", "Ulrich", "Ludwig", "Emil"}, {}},
        {"Fisch", "Friedrich Ida Schule", "CCC", {"Friedrich", "Ida", "Schule"}, {}},
        // The group code word is no spelling of a lone letter.
        {"Sonne", "Schule Otto Nordpol Nordpol Emil", "WCCCC", {"Schule", "Otto", "Nordpol", "Nordpol", "Emil"}, {}},
        {"Cola", "Charlotte Otto Ludwig Anton", "WCCC", {"Charlotte", "Otto", "Ludwig", "Anton"}, {}},
        {"Schule", "Schule Schule Ulrich Ludwig Emil", "CCCC", {"Schule", "Ulrich", "Ludwig", "Emil"}, {"Schule"}},
    };
    const auto &legacy = SpellingAlphabet::alphabet(Kind::germanLegacy);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.expected) + " / " + c.heard);
        const auto r = check(c.expected, words(c.heard), legacy);
        EXPECT_EQ(verdicts(r), c.verdicts);
        EXPECT_EQ(heardWords(r), c.heardWords);
        EXPECT_EQ(r.extraWords, c.extra);
    }
    const auto schule = check("Schule", words("Schule Ulrich Ludwig Emil"), legacy);
    // The item shows just "S" as its letter although it stands for all of SCH; only the code word
    // tells it apart from a plain S.
    EXPECT_EQ(schule.items.front(), (Item{"S", "Schule", "Schule", Status::correct}));
    EXPECT_TRUE(schule.isPerfect());
}

// What the recogniser is narrowed to: every word of every code word once, and the alternatives
// the check accepts, so each spelling it can judge right can also be heard.
TEST(SpellingCheck, VocabularyCoversEveryWordTheCheckAccepts)
{
    for (const Kind kind : SpellingAlphabet::allKinds) {
        const SpellingAlphabet &table = SpellingAlphabet::alphabet(kind);
        // The local variable hides the function of the same name from here on, even within its own
        // initialiser, so the call has to be qualified.
        const std::vector<std::string> vocabulary = SpellingCheck::vocabulary(table);
        SCOPED_TRACE(std::string(rawValue(kind)));
        // Equal words are neighbours only after sorting, and adjacent_find looks at neighbours
        // alone. The copy leaves the vocabulary itself in its given order.
        std::vector<std::string> sorted = vocabulary;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a word is listed twice";
        for (const std::string &word : vocabulary) {
            EXPECT_EQ(word.find(' '), std::string::npos) << word;
            // "Umlaut" is the one permitted exception: it means no letter alone but is needed to
            // form Ä, Ö or Ü with the next word.
            EXPECT_TRUE(letter(word, table) || word == "Umlaut") << word << " stands for no letter";
        }
        // Code words of two parts are split first, so "Umlaut Offenbach" requires both "Umlaut"
        // and "Offenbach" to be listed.
        for (const auto &[key, codeWord] : table.words)
            for (const std::string &part : words(codeWord))
                EXPECT_NE(std::find(vocabulary.begin(), vocabulary.end(), part), vocabulary.end()) << part;
    }
    // These two are not the table's own words for S and Z, so the loop over the code words would
    // not notice if they were left out.
    const auto german = SpellingCheck::vocabulary(SpellingAlphabet::alphabet(Kind::germanLegacy));
    for (const char *alternative : {"Siegfried", "Zeppelin"})
        EXPECT_NE(std::find(german.begin(), german.end(), alternative), german.end()) << alternative;
    const auto din = SpellingCheck::vocabulary(SpellingAlphabet::alphabet(Kind::germanDIN2022));
    // More than one DIN code word starts with "Umlaut", so adding the parts without a check for
    // repeats would list it several times.
    EXPECT_EQ(std::count(din.begin(), din.end(), "Umlaut"), 1);
}
