/*
 * Checks how a word is cut into syllable pieces, in two layers. A scripted hyphenator feeds
 * Hyphenation::syllables chosen break points, so that the backward walk, its stop rules and the
 * questions it asks can be checked without a dictionary. Real dictionaries, the installed German
 * one and small fixtures, then go through LibhyphenHyphenator to check the points themselves.
 * Offsets count UTF-16 units while the texts are UTF-8, so several expectations hang on characters
 * where the two differ. The German hyphenator is loaded once and shared, whereas a scripted one
 * carries state and serves a single case.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/visuals/Hyphenation.h"
#include "core/visuals/LibhyphenHyphenator.h"
#include "QuendalPaths.h"

using namespace quendal;

namespace {

using Pieces = std::vector<std::string>;

// Answers a script of points in order (none once it runs out) and records every question.
class ScriptedHyphenator final : public Hyphenator {
public:
    explicit ScriptedHyphenator(std::vector<std::optional<std::size_t>> answers) : answers_(std::move(answers)) {}

    // Ignores the word. The question is recorded before the script is consulted, so one asked
    // after the answers ran out still shows up in asked.
    std::optional<std::size_t> locationBefore(std::string_view, std::size_t before) const override
    {
        asked.push_back(before);
        return next_ < answers_.size() ? answers_[next_++] : std::nullopt;
    }

    mutable std::vector<std::size_t> asked;

private:
    std::vector<std::optional<std::size_t>> answers_;
    mutable std::size_t next_ = 0;
};

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const LibhyphenHyphenator &german()
{
    static const auto hyphenator = LibhyphenHyphenator::fromDictionary(readFile("/usr/share/hyphen/hyph_de_DE.dic"));
    // The static is set even when loading failed, so later calls throw again without rereading the
    // file.
    if (!hyphenator)
        throw std::runtime_error("German hyphenation dictionary missing: install hyphen-de");
    return *hyphenator;
}

std::string joined(const Pieces &pieces)
{
    std::string out;
    for (const auto &p : pieces)
        out += (out.empty() ? "" : "-") + p;
    return out;
}

} // namespace

TEST(Hyphenation, WalksBackwardsAndStopsByTheRules)
{
    struct Case {
        const char *name;
        std::string word;
        std::vector<std::optional<std::size_t>> answers;
        Pieces pieces;
        std::vector<std::size_t> asked;
    };
    // In the first case the word has 12 units: the answer 9 cuts off "ten", 6 "gar" and 3 "der".
    // Each answer is the next question, until 3 finds no point and "Kin" remains. Answers left
    // over after a stop must stay unread, which the asked list proves.
    const std::vector<Case> cases{
        {"walks until no point", "Kindergarten", {9, 6, 3, std::nullopt}, {"Kin", "der", "gar", "ten"}, {12, 9, 6, 3}},
        {"stops at point 0", "Kindergarten", {6, 0, 3}, {"Kinder", "garten"}, {12, 6}},
        {"stops when a point is not before the previous", "Kindergarten", {6, 6, 3}, {"Kinder", "garten"}, {12, 6}},
        {"stops when a point jumps forward", "Kindergarten", {6, 9}, {"Kinder", "garten"}, {12, 6}},
        {"stops after point 1", "Abend", {3, 1, 0}, {"A", "be", "nd"}, {5, 3}},
        {"first point must lie inside the word", "Abend", {5, 2}, {"Abend"}, {5}},
        {"no point keeps the word whole", "Abend", {}, {"Abend"}, {5}},
        {"four units are asked", "Haus", {2}, {"Ha", "us"}, {4, 2}},
        {"three units are never asked", "Tür", {1}, {"Tür"}, {}},
        {"three units with a surrogate pair", "a😀", {1}, {"a😀"}, {}},
        {"empty word", "", {1}, {""}, {}},
        // UTF-16 offsets: the emoji takes two units, so 3 falls after it.
        {"offsets are UTF-16 units", "a😀bc", {3, std::nullopt}, {"a😀", "bc"}, {5, 3}},
    };
    for (const auto &c : cases) {
        ScriptedHyphenator fake(c.answers);
        EXPECT_EQ(Hyphenation::syllables(c.word, &fake), c.pieces) << c.name;
        EXPECT_EQ(fake.asked, c.asked) << c.name;
    }
}

TEST(Hyphenation, PointInsideASurrogatePairNeverGivesAnEmptyPiece)
{
    // The word has 5 units, with the emojis starting at 1 and 3. The answer 3 cuts between them; 2
    // is smaller, as the walk demands, but falls between the halves of the first emoji, so it must
    // not cut.
    ScriptedHyphenator fake({3, 2});
    EXPECT_EQ(Hyphenation::syllables("a😀😀", &fake), (Pieces{"a😀", "😀"}));
}

TEST(Hyphenation, NoHyphenatorKeepsEveryWordWhole)
{
    EXPECT_EQ(Hyphenation::syllables("Donaudampfschifffahrt", nullptr), Pieces{"Donaudampfschifffahrt"});
}

TEST(Hyphenation, GermanWordsSplitWhereAReaderExpects)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Kindergarten", "Kin-der-gar-ten"},
        {"Straßenbahn", "Stra-ßen-bahn"},
        {"Bahnhof", "Bahn-hof"},
        {"Fenster", "Fens-ter"},
        {"Schmetterling", "Schmet-ter-ling"},
        {"Entschuldigung", "Ent-schul-di-gung"},
        {"Donaudampfschifffahrt", "Do-nau-dampf-schiff-fahrt"},
        {"Müllabfuhr", "Müll-ab-fuhr"},
        {"ÖSTERREICH", "ÖS-TER-REICH"},
        {"Haus", "Haus"},
        {"Ei", "Ei"},
    };
    for (const auto &[word, expected] : cases)
        EXPECT_EQ(joined(Hyphenation::syllables(word, &german())), expected) << word;
}

TEST(Hyphenation, GermanPointsAreUtf16OffsetsOfTheWordAsGiven)
{
    // The ß counts as one unit though it takes two bytes, so the break before "bahn" is at 7, not
    // at byte 8.
    EXPECT_EQ(german().points("Straßenbahn"), (std::vector<std::size_t>{4, 7}));
    EXPECT_EQ(german().locationBefore("Straßenbahn", 7), std::optional<std::size_t>(4));
    // The limit is exclusive: a point at 4 is not before 4. A limit past the end, as 99 below,
    // finds the last point.
    EXPECT_EQ(german().locationBefore("Straßenbahn", 4), std::nullopt);
    EXPECT_EQ(german().locationBefore("Straßenbahn", 99), std::optional<std::size_t>(7));
}

TEST(Hyphenation, TextTheDictionaryCannotHoldHasNoPoints)
{
    // The explicit length 13 keeps the NUL and what follows it; without it the string would end
    // after "Kinder".
    const std::vector<std::string> words{"Straßenbahn😀", "Łódźstraße", std::string("Kinder\0garten", 13),
                                         "Kinder\xff" "garten"};
    for (const auto &word : words)
        EXPECT_TRUE(german().points(word).empty()) << word;
    EXPECT_EQ(Hyphenation::syllables("Łódźstraße", &german()), Pieces{"Łódźstraße"});
}

// The emoji takes two units and ü one, so the breaks after each ü fall at 3 and 6, where counting
// characters would give 2 and 4.
TEST(Hyphenation, Utf8DictionaryPositionsBecomeUtf16Offsets)
{
    const auto hyphenator =
        LibhyphenHyphenator::fromDictionary(readFile(std::string(QUENDAL_TEST_DATA_DIR) + "/visuals/hyph_utf8_test.dic"));
    ASSERT_NE(hyphenator, nullptr);
    // The fixture allows a break after every ü; upper case is matched too.
    EXPECT_EQ(hyphenator->points("😀ü😀ü😀"), (std::vector<std::size_t>{3, 6}));
    EXPECT_EQ(hyphenator->points("ÜbÜb"), (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(Hyphenation::syllables("😀ü😀ü😀", hyphenator.get()), (Pieces{"😀ü", "😀ü", "😀"}));
}

// A pattern with a replacement ("ff" written "ff-f" at the break) makes the library hand back
// replacement texts, moved to character positions in UTF-8 dictionaries; the hyphenator frees
// every one of them (the sanitizer build checks) and keeps only the break.
TEST(Hyphenation, ReplacementPatternsGiveTheirBreakAndLoseNoMemory)
{
    const auto hyphenator
        = LibhyphenHyphenator::fromDictionary(readFile(std::string(QUENDAL_TEST_DATA_DIR) + "/visuals/hyph_replacement_test.dic"));
    ASSERT_NE(hyphenator, nullptr);
    EXPECT_EQ(hyphenator->points("Schiffahrt"), (std::vector<std::size_t>{5}));
    EXPECT_EQ(hyphenator->points("üffe"), (std::vector<std::size_t>{1, 2}));
    // Points 4 and 7 follow an ü, 5 and 8 split an "ff"; the second pair shows that an earlier
    // replacement does not shift later offsets.
    EXPECT_EQ(hyphenator->points("schüffüffel"), (std::vector<std::size_t>{4, 5, 7, 8}));
}

TEST(Hyphenation, UnusableDictionaryGivesNoHyphenator)
{
    for (const std::string bytes : {"", "garbage\nab1c\n", "SHIFT_JIS\nab1c\n"})
        EXPECT_EQ(LibhyphenHyphenator::fromDictionary(bytes), nullptr) << bytes;
}
