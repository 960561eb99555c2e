/*
 * Exercises the Unicode text helpers on short strings whose results can be counted by hand: case
 * mapping, character categories, normalization, graphemes, UTF-16 offsets, trimming and decoding.
 * Strings travel as UTF-8, while the category functions take single code points. The tests share
 * no state.
 */
#include <gtest/gtest.h>

#include "core/text/UnicodeText.h"

using namespace quendal::text;

TEST(UnicodeText, FullCaseMapping)
{
    struct Case { const char *in, *lower, *upper; };
    // Upper-casing can change the number of code points: the ß of "Straße" becomes SS, so 6 code
    // points turn into 7.
    const Case cases[] = {
        {"Straße", "straße", "STRASSE"},
        {"ÄÖÜ äöü", "äöü äöü", "ÄÖÜ ÄÖÜ"},
        {"Ωμέγα", "ωμέγα", "ΩΜΈΓΑ"},
        {"می\u200Cخواهم", "می\u200Cخواهم", "می\u200Cخواهم"}, // Persian has no case; ZWNJ survives
        {"", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(toLower(c.in), c.lower) << c.in;
        EXPECT_EQ(toUpper(c.in), c.upper) << c.in;
    }
}

// Lower-casing in context and on bad input, alone and appended to a text.
TEST(UnicodeText, LowerCaseInContextAndOnInvalidInput)
{
    struct Case { std::string in, lower; };
    // The \xFF literal is split before the B because a hex escape takes in all the hex digits that
    // follow it. The explicit lengths count bytes, Ä being two, and carry a string past an
    // embedded NUL.
    const Case cases[] = {
        {"İyi günler", "i\u0307yi günler"},       // the dotted capital keeps its dot
        {"IŞIK ılık", "işik ılık"},                 // dotless ı stays; root rules, not Turkish
        {"ΟΔΟΣ ΣΟΦΟΣ", "οδο\u03C2 σοφο\u03C2"},              // a word-final sigma takes its final form
        {"ẞ Ǆ", "ß ǆ"},
        {std::string("Ä\xFF" "B", 4), "ä\uFFFDb"},     // a bad byte becomes U+FFFD
        {std::string("\xED\xA0\x80" "X", 4), "\uFFFD\uFFFD\uFFFDx"}, // so does an encoded surrogate
        {std::string("A\0Ü", 4), std::string("a\0ü", 4)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(toLower(c.in), c.lower) << c.in;
        std::string appended = "Vorher ";
        // The prefix must keep its capital V: only the added part is lower-cased.
        appendLower(appended, c.in);
        EXPECT_EQ(appended, "Vorher " + c.lower) << c.in;
    }
}

TEST(UnicodeText, CategoriesForAnyScript)
{
    EXPECT_TRUE(isLetter(U'ß'));
    EXPECT_TRUE(isLetter(U'خ'));
    EXPECT_FALSE(isLetter(U'\u200C'));
    EXPECT_TRUE(isNumber(U'۳'));
    EXPECT_EQ(digitValue(U'۳'), 3);
    EXPECT_TRUE(isNumber(U'½'));
    EXPECT_FALSE(isDecimalDigit(U'½'));
    EXPECT_TRUE(isWhitespace(U'\u00A0'));
    EXPECT_TRUE(isWhitespace(U'\n'));
    EXPECT_TRUE(isPunctuation(U'«'));
    EXPECT_TRUE(isPunctuation(U'،'));
    EXPECT_FALSE(isPunctuation(U'a'));
    EXPECT_TRUE(isMark(U'\u0308'));
}

TEST(UnicodeText, NormalizationAndComparison)
{
    const std::string composed = "M\u00FCller";
    const std::string decomposed = "Mu\u0308ller";
    EXPECT_NE(composed, decomposed);
    EXPECT_TRUE(equalNormalized(composed, decomposed));
    EXPECT_EQ(nfc(decomposed), composed);
    EXPECT_EQ(compareNormalized(composed, decomposed), 0);
    EXPECT_LT(compareNormalized("Zebra", "apfel"), 0); // by code point, not by locale
    EXPECT_GT(compareNormalized("\u00E4", "z"), 0);
}

TEST(UnicodeText, GraphemesAndOffsets)
{
    // Seven code points but six graphemes, since U+0308 joins the u before it.
    EXPECT_EQ(graphemeCount("Mu\u0308ller"), 6u);
    EXPECT_EQ(graphemeCount("می\u200Cخواهم"), 7u);
    EXPECT_EQ(graphemeCount("👍🏽"), 1u);
    EXPECT_EQ(graphemes("ab\u0308")[1], "b\u0308");

    // In UTF-8 ü and ß take two bytes and the emoji four, so the emoji starts at byte 7 and the x
    // at byte 11. In UTF-16 the emoji takes two units, which gives 5 + 2 + 1 = 8.
    const std::string s = "Grüße😀x";
    EXPECT_EQ(utf16Length(s), 8u);
    EXPECT_EQ(utf16Offset(s, 4), 3u); // "ß" starts at byte 4
    EXPECT_EQ(utf16Offset(s, s.find("😀")), 5u);
    EXPECT_EQ(utf16Offset(s, s.size()), 8u);
    EXPECT_EQ(utf8Offset(s, 7), s.find("x"));
    // An offset past the end is held to the full length.
    EXPECT_EQ(utf16Offset(s, 1000), 8u);
}

TEST(UnicodeText, TrimAndInvalidInput)
{
    EXPECT_EQ(trim("\u00A0 Haus\n"), "Haus");
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(toCodePoints(std::string("a\xFF", 2)), std::u32string(U"a\uFFFD"));
    EXPECT_EQ(fromCodePoints(U"Grüß"), "Grüß");
}
