/*
 * Checks the lexicon that maps written words to their phones: reading it from JSON, turning a word
 * into its key, and looking up single words and whole sentences. Both lookups depend on the file's
 * keys and the searched word being normalised alike, so much of the code compares keys directly. A
 * second, finer key keeps apostrophes and full stops between letters, which lets words that share
 * a plain key have readings of their own. Most lookups use one small lexicon loaded from the test
 * data, the others decode a short text in place.
 */
#include <gtest/gtest.h>

#include <unicode/uchar.h>

#include "core/lexicon/Lexicon.h"
#include "core/text/UnicodeText.h"
#include "QuendalPaths.h"

using namespace quendal;
using Phones = Lexicon::Phones;

namespace {

const std::filesystem::path kDataDir = std::filesystem::path(QUENDAL_TEST_DATA_DIR) / "lexicon";

// Loads the file at the first call and hands the same constant object to all tests after that. If
// the constructor throws, the static stays uninitialised and the next call tries again, so a
// broken file shows up in every test that uses it.
const Lexicon &small()
{
    static const Lexicon lexicon(kDataDir / "lexicon_small.json");
    return lexicon;
}

// Returns the message of a DecodeError, or "no error", which matches none of the expected
// messages. An exception of another type is not caught and fails the calling test.
std::string decodeError(const char *text)
{
    try {
        Lexicon::decode(text, "lexicon_de.json");
    } catch (const json::DecodeError &e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(Lexicon, LoadsItsFile)
{
    EXPECT_EQ(small().source, "test words");
    EXPECT_EQ(small().words.size(), 10u);
    EXPECT_EQ(small().words.at("haus"), (Phones{"h", "aʊ", "s"}));

    const auto noSource = Lexicon::decode(R"({"words": {"haus": ["h", "aʊ", "s"]}})", "f.json");
    EXPECT_EQ(noSource.source, "");
    // A null source reads like a missing one, as the empty string; words, by contrast, is
    // required.
    EXPECT_EQ(Lexicon::decode(R"({"source": null, "words": {}})", "f.json").source, "");
}

TEST(Lexicon, FileThatDoesNotDecodeNamesTheProblem)
{
    struct Case {
        const char *text;
        const char *message;
    };
    // Each message gives the file name, the path to the value and the problem, with array
    // positions counted from 0: in ["h", null] the null is words.haus[1]. Only the start is
    // compared, so details may follow "invalid JSON".
    const Case cases[] = {
        {R"({"words": ["haus"]})", "lexicon_de.json: words: expected an object, found array"},
        {R"({"source": "x"})", "lexicon_de.json: words: missing required key"},
        {R"({"words": {"haus": "h aʊ s"}})", "lexicon_de.json: words.haus: expected an array"},
        {R"({"words": {"ich": ["i", "ç"], "haus": ["h", null]}})", "lexicon_de.json: words.haus[1]: expected a string, found null"},
        {R"({"source": 3, "words": {}})", "lexicon_de.json: source: expected a string, found an integer"},
        {R"([{"words": {}}])", "lexicon_de.json: (root): expected an object, found array"},
        {R"({"words": {"haus": ["h"])", "lexicon_de.json: (root): invalid JSON"},
        {"", "lexicon_de.json: (root): invalid JSON"},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(decodeError(c.text).starts_with(c.message)) << c.text << "\n  gave: " << decodeError(c.text);
}

TEST(Lexicon, FileErrorsLeaveNoLexicon)
{
    // Decoding stops at the first bad value; the caller keeps nothing.
    try {
        Lexicon lexicon(kDataDir / "lexicon_bad_phone.json");
        // Reached only if the constructor did not throw.
        FAIL() << "loaded " << lexicon.words.size() << " words";
    } catch (const json::DecodeError &e) {
        EXPECT_STREQ(e.what(), "lexicon_bad_phone.json: words.haus[2]: expected a string, found an integer");
    }
    for (const char *name : {"absent.json", ""}) { // a missing file, and the folder itself
        try {
            Lexicon lexicon(kDataDir / name);
            FAIL() << name;
        } catch (const Lexicon::ReadError &e) {
            const std::string what = e.what();
            EXPECT_NE(what.find((kDataDir / name).string()), std::string::npos) << what;
            // The empty name leaves the path of the folder itself, which exists but cannot be read
            // as a file, so the expected reason differs from that for the missing file.
            EXPECT_NE(what.find(*name ? "No such file" : "Is a directory"), std::string::npos) << what;
        }
    }
}

TEST(Lexicon, KeysKeepLettersOnlyInLowerCase)
{
    struct Case {
        const char *word;
        const char *key;
    };
    // The comparison is byte for byte, so a key must come out composed: a with a combining
    // diaeresis and the single letter ä have to give the same bytes. Whatever is neither a letter
    // nor a mark on one is dropped, wherever it stands, so "E-Mail" closes up to "email".
    const Case cases[] = {
        {"Haus,", "haus"},
        {"HAUS", "haus"},
        {"E-Mail", "email"},
        {"Häuser!", "häuser"},
        {"Ha\u0308user", "häuser"},      // decomposed umlaut: one letter with its mark
        {"STRASSE", "strasse"},
        {"Straße", "straße"},
        {"l'été", "lété"},
        {"A4", "a"},
        {"\u0130", "i\u0307"},           // İ lowers to i with a dot above
        {"ΟΔΟΣ,", "οδος"},                // a capital sigma ending a word lowers to final ς
        {"ΣΑΣ", "σας"},
        {"«Ja»?", "ja"},
        {"می‌روم.", "می‌روم"},            // the zero-width non-joiner stays with its letter
        {"كَتَبَ", "كَتَبَ"},                // vowel marks stay with their letters
        {"۳", ""},                        // a Persian digit
        {"a\u0301\u0301", "\u00E1\u0301"}, // composed where Unicode composes
        {"-\u0301x", "x"},               // a mark on a hyphen goes with it
        {"...", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Lexicon::key(c.word), c.key) << c.word;
}

TEST(Lexicon, KeyLowersEveryLetterLikeTheFullMapping)
{
    int checked = 0;
    // Skips the surrogates, which are not characters, and whatever is not alphabetic. Code points
    // with a grapheme break class of their own are left out too, since they may join their
    // neighbours and are not plain single letters.
    for (UChar32 c = 0x80; c <= 0x10FFFF; ++c) {
        if ((c >= 0xD800 && c <= 0xDFFF) || !u_isalpha(c) || u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK) != U_GCB_OTHER)
            continue;
        const std::string letter = text::fromCodePoint(static_cast<char32_t>(c));
        const std::string lower = text::toLower(letter);
        // A lower-case form holding anything but letters and marks is left out, because a key
        // would not keep that part.
        bool allLetters = true;
        for (char32_t l : text::toCodePoints(lower))
            allLetters = allLetters && (u_isalpha(static_cast<UChar32>(l)) || text::isMark(l));
        if (allLetters) {
            // Keys are composed, so the lowered letter is composed as well before the two are
            // compared. The assertion ends the test at the first letter that differs.
            ASSERT_EQ(Lexicon::key(letter), text::nfc(lower)) << "U+" << std::hex << c;
            ++checked;
        }
    }
    EXPECT_GT(checked, 100000); // every script's letters, not a handful
}

TEST(Lexicon, SingleWordLookup)
{
    EXPECT_EQ(small().phones("Häuser!"), (Phones{"h", "ɔʏ", "z", "ɐ"}));
    EXPECT_EQ(small().phones("E-Mail"), (Phones{"i", "m", "e", "l"}));
    // A single word loses its digit and the rest is looked up, whereas phonesInSentence gives no
    // phones for the same "A4".
    EXPECT_EQ(small().phones("A4"), (Phones{"a"})); // digits are dropped, not refused
    // Lowering does not turn ss into ß, so the key is "strasse", and the small lexicon has no
    // entry for that.
    EXPECT_EQ(small().phones("STRASSE"), std::nullopt);
    for (const char *none : {"", "...", "Baum"})
        EXPECT_EQ(small().phones(none), std::nullopt) << none;
}

TEST(Lexicon, SentenceLookup)
{
    using Entry = Lexicon::SentenceEntry;
    // Every piece is returned in order with its punctuation, as "alt." shows, so the sentence can
    // be shown as written; a piece without phones stays in the list. The double space does not
    // produce an empty entry.
    EXPECT_EQ(small().phonesInSentence("Ich  bin 3 Jahre alt."),
              (std::vector<Entry>{{"Ich", Phones{"i", "ç"}},
                                  {"bin", Phones{"b", "i", "n"}},
                                  {"3", std::nullopt},
                                  {"Jahre", Phones{"j", "a", "r", "ə"}},
                                  {"alt.", Phones{"a", "l", "t"}}}));
    // Any white space separates; numbers of any kind are never looked up, nor are dashes.
    EXPECT_EQ(small().phonesInSentence("\tHaus\u00A0A4\u3000½ –\nHäuser\r\n"),
              (std::vector<Entry>{{"Haus", Phones{"h", "aʊ", "s"}},
                                  {"A4", std::nullopt},
                                  {"½", std::nullopt},
                                  {"–", std::nullopt},
                                  {"Häuser", Phones{"h", "ɔʏ", "z", "ɐ"}}}));
    EXPECT_TRUE(small().phonesInSentence("").empty());
    EXPECT_TRUE(small().phonesInSentence(" \t\n ").empty());
}

TEST(Lexicon, EquivalentSpellingsOfAKeyMeet)
{
    // A file key written with a combining mark is found by the composed spelling and back.
    const auto lexicon = Lexicon::decode(R"({"words": {"ha\u0308user": ["h"]}})", "f.json");
    // In the raw string the escape reaches the JSON parser, which turns it into the combining
    // mark. The key from the file must therefore be composed on loading for this lookup to find
    // it.
    EXPECT_EQ(lexicon.phones("Häuser"), (Phones{"h"}));
    EXPECT_EQ(lexicon.phones("Ha\u0308user"), (Phones{"h"}));
}

TEST(Lexicon, WordsSharingAKeyKeepTheirOwnReadings)
{
    // "were" and "we're" share the key were; the file lists both under their spelling keys.
    const auto lexicon = Lexicon::decode(R"({"words": {"were": ["w", "ɐ"], "am": ["æ", "m"]},
        "spellings": {"we're": ["w", "i", "r"], "a.m": ["eɪ", "e", "m"]}})",
                                         "lexicon.json");
    using Entry = Lexicon::SentenceEntry;
    // The spelling key is tried before the plain one. "We’re" gives "we're" and finds its own
    // phones, although its plain key "were" is listed as well; "am." has no spelling entry and
    // falls back to "am" in words, while "a.m." finds "a.m". The curly apostrophe counts as the
    // straight one.
    EXPECT_EQ(lexicon.phonesInSentence("We’re sure they were at home at 9 a.m. I am."),
              (std::vector<Entry>{{"We’re", Phones{"w", "i", "r"}},
                                  {"sure", std::nullopt},
                                  {"they", std::nullopt},
                                  {"were", Phones{"w", "ɐ"}},
                                  {"at", std::nullopt},
                                  {"home", std::nullopt},
                                  {"at", std::nullopt},
                                  {"9", std::nullopt},
                                  {"a.m.", Phones{"eɪ", "e", "m"}},
                                  {"I", std::nullopt},
                                  {"am.", Phones{"æ", "m"}}}));
    EXPECT_EQ(lexicon.phones("WE'RE"), (Phones{"w", "i", "r"}));
    EXPECT_EQ(lexicon.phones("Were"), (Phones{"w", "ɐ"}));
    // A file without spellings reads as before.
    EXPECT_TRUE(small().spellings.empty());
    // Spellings may be absent, but if present they must be an object like words.
    EXPECT_TRUE(decodeError(R"({"words": {}, "spellings": ["we're"]})").starts_with("lexicon_de.json: spellings: expected an object"));
}

TEST(Lexicon, SpellingKeysKeepTheMarksBetweenLetters)
{
    struct Case {
        const char *word;
        const char *key;
    };
    const Case cases[] = {
        {"We're", "we're"}, {"we’re,", "we're"}, {"U.S.,", "u.s"}, {"a.m.", "a.m"}, {"Ms.", "ms"},
        {"“I'd", "i'd"},    {"ID", "id"},        {"'til", "til"},  {"E-Mail", "email"}, {"...", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Lexicon::spellingKey(c.word), c.key) << c.word;
}
