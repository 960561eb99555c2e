/*
 * Covers the three spelling alphabets, from their code word tables to the spelling of whole words.
 * The tables are compared with a JSON reference keyed by each alphabet's raw name. Spelling is
 * then checked with sample words that bring in letter groups, umlauts, ß, digits and spaces, and
 * finally the raw names are converted both ways.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "core/json/StrictJson.h"
#include "core/spelling/SpellingAlphabet.h"
#include "QuendalPaths.h"

using namespace quendal;
using Kind = SpellingAlphabet::Kind;
using Letter = SpellingAlphabet::Letter;

namespace {

// Returns the file's bytes as they are, without newline conversion; if the file cannot be opened
// the result is empty.
std::string readFixture(const std::string &name)
{
    std::ifstream in(std::string(QUENDAL_TEST_DATA_DIR) + "/spelling/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Letter L(const char *character, const char *word) { return {character, std::string(word)}; }
// Builds the result for a character that the table has no code word for: it stays in the output,
// but with an empty word.
Letter bare(const char *character) { return {character, std::nullopt}; }

} // namespace

TEST(SpellingAlphabet, TablesMatchTheReviewedReference)
{
    using Tables = std::map<std::string, std::map<std::string, std::string>>;
    const auto reference = json::decodeDocument<Tables>(readFixture("alphabets.json"), "alphabets.json");
    // The expected sizes are kept apart from the reference file, so an entry lost from both the
    // table and the file still shows up.
    const std::map<Kind, std::size_t> sizes{{Kind::germanLegacy, 32}, {Kind::germanDIN2022, 30}, {Kind::nato, 26}};
    for (Kind kind : SpellingAlphabet::allKinds) {
        SCOPED_TRACE(std::string(rawValue(kind)));
        const auto &table = SpellingAlphabet::alphabet(kind);
        EXPECT_EQ(table.kind, kind);
        EXPECT_EQ(table.words.size(), sizes.at(kind));
        EXPECT_EQ(table.words, reference.at(std::string(rawValue(kind))));
    }
    // The spellings that differ from everyday English.
    const auto &nato = SpellingAlphabet::alphabet(Kind::nato).words;
    EXPECT_EQ(nato.at("A"), "Alfa");
    EXPECT_EQ(nato.at("J"), "Juliett");
    EXPECT_EQ(nato.at("X"), "X-ray");
    EXPECT_FALSE(nato.contains("Ä"));
    EXPECT_FALSE(nato.contains("ß"));
}

TEST(SpellingAlphabet, SpellsLetterByLetter)
{
    struct Case {
        Kind kind;
        const char *word;
        std::vector<Letter> letters;
    };
    // In the traditional table a group takes one entry: "Schule" begins with S carrying the word
    // "Schule", and C and H are used up, so six letters give four entries. The DIN table spells
    // the same word in six. Input is upper-cased first, white space vanishes as in "Anna Lena",
    // and characters such as "2" or "-" stay without a code word.
    const Case cases[] = {
        {Kind::germanLegacy, "Schule", {L("S", "Schule"), L("U", "Ulrich"), L("L", "Ludwig"), L("E", "Emil")}},
        {Kind::germanDIN2022, "Schule",
         {L("S", "Salzwedel"), L("C", "Chemnitz"), L("H", "Hamburg"), L("U", "Unna"), L("L", "Leipzig"),
          L("E", "Essen")}},
        {Kind::nato, "sch", {L("S", "Sierra"), L("C", "Charlie"), L("H", "Hotel")}},
        {Kind::germanLegacy, "Bach", {L("B", "Berta"), L("A", "Anton"), L("C", "Charlotte")}},
        {Kind::germanLegacy, "Fisch", {L("F", "Friedrich"), L("I", "Ida"), L("S", "Schule")}},
        // Full upper-casing turns ß into two S, each spelled on its own.
        {Kind::germanLegacy, "Straße",
         {L("S", "Samuel"), L("T", "Theodor"), L("R", "Richard"), L("A", "Anton"), L("S", "Samuel"),
          L("S", "Samuel"), L("E", "Emil")}},
        {Kind::germanDIN2022, "Straße",
         {L("S", "Salzwedel"), L("T", "Tübingen"), L("R", "Rostock"), L("A", "Aachen"), L("S", "Salzwedel"),
          L("S", "Salzwedel"), L("E", "Essen")}},
        {Kind::nato, "Straße",
         {L("S", "Sierra"), L("T", "Tango"), L("R", "Romeo"), L("A", "Alfa"), L("S", "Sierra"), L("S", "Sierra"),
          L("E", "Echo")}},
        {Kind::nato, "Müller",
         {L("M", "Mike"), bare("Ü"), L("L", "Lima"), L("L", "Lima"), L("E", "Echo"), L("R", "Romeo")}},
        // A decomposed umlaut is one character.
        {Kind::germanLegacy, "mu\u0308de", {L("M", "Martha"), L("Ü", "Übermut"), L("D", "Dora"), L("E", "Emil")}},
        {Kind::germanDIN2022, "Öl", {L("Ö", "Umlaut Offenbach"), L("L", "Leipzig")}},
        {Kind::germanLegacy, "Anna Lena",
         {L("A", "Anton"), L("N", "Nordpol"), L("N", "Nordpol"), L("A", "Anton"), L("L", "Ludwig"), L("E", "Emil"),
          L("N", "Nordpol"), L("A", "Anton")}},
        {Kind::germanLegacy, "R2", {L("R", "Richard"), bare("2")}},
        {Kind::germanLegacy, "a-b\t", {L("A", "Anton"), bare("-"), L("B", "Berta")}},
        {Kind::germanLegacy, "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.kind)) + " " + c.word);
        EXPECT_EQ(SpellingAlphabet::alphabet(c.kind).spell(c.word), c.letters);
    }
}

TEST(SpellingAlphabet, KindRawValues)
{
    EXPECT_EQ(SpellingAlphabet::allKinds, (std::array{Kind::germanLegacy, Kind::germanDIN2022, Kind::nato}));
    // Every kind has to survive the trip to its raw name and back, since that name is also the key
    // into the reference file.
    for (Kind kind : SpellingAlphabet::allKinds)
        EXPECT_EQ(spellingKindFromRaw(rawValue(kind)), kind);
    EXPECT_EQ(rawValue(Kind::germanDIN2022), "germanDIN2022");
    // Names are matched exactly; another case or a shortened form gives no kind.
    for (const char *bad : {"NATO", "germanlegacy", "", "din"})
        EXPECT_FALSE(spellingKindFromRaw(bad)) << bad;
}
