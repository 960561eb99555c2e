/*
 * Checks a word-level comparison of an expected sentence with a spoken one. Both sides come back
 * as token lists in which words outside a common subsequence are flagged as changed. The marks
 * helper turns the flags into digit strings, which keeps the case table short.
 */
#include <gtest/gtest.h>

#include "core/spelling/SentenceDiff.h"

using namespace quendal;
using SentenceDiff::Token;

namespace {

// One digit per token: 1 changed, 0 matched.
std::string marks(const std::vector<Token> &tokens)
{
    std::string out;
    for (const auto &t : tokens)
        out += t.changed ? '1' : '0';
    return out;
}

} // namespace

TEST(SentenceDiff, MarksWordsOutsideTheCommonSubsequence)
{
    struct Case {
        const char *expected;
        const char *spoken;
        const char *expectedMarks;
        const char *spokenMarks;
    };
    // Case counts, while punctuation, the kind of white space and the composed or decomposed form
    // of an umlaut do not. For "a b" against "b a" only one word can be kept in order; the
    // expected result keeps "b", giving 10 and 01.
    const Case cases[] = {
        {"Ich gehe nach Hause.", "Ich gehe nach Hause.", "0000", "0000"},
        {"Ich gehe nach Hause.", "ich gehe nach Hause", "1000", "1000"},
        {"Ich habe einen Hund", "Ich habe Hund", "0010", "000"},
        {"a b", "b a", "10", "01"},
        {"Ich  gehe\nheim", "Ich\tgehe  heim ", "000", "000"},
        {"Ich\u00A0gehe", "Ich gehe", "00", "00"},
        {"", "Hallo Welt", "", "11"},
        {"Hallo Welt", "", "11", ""},
        {"", "", "", ""},
        {"Ja - nein", "Ja \u2013 nein", "000", "000"},
        {"\u201EM\u00FCtter\u201C", "Mu\u0308tter!", "0", "0"},
        {"Er kommt heute", "Er kommt morgen nicht", "001", "0011"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.expected) + " / " + c.spoken);
        const auto diff = SentenceDiff::compare(c.expected, c.spoken);
        EXPECT_EQ(marks(diff.expected), c.expectedMarks);
        EXPECT_EQ(marks(diff.spoken), c.spokenMarks);
    }
}

TEST(SentenceDiff, TokensKeepTheirTextAndUnmatchedWordsLoseTheirPunctuation)
{
    const auto diff = SentenceDiff::compare("Ich  gehe nach Hause.", "ich gehe nach Hause");
    EXPECT_EQ(diff.expected, (std::vector<Token>{{"Ich", true}, {"gehe", false}, {"nach", false}, {"Hause.", false}}));
    EXPECT_EQ(diff.spoken.front(), (Token{"ich", true}));

    EXPECT_EQ(SentenceDiff::unmatchedSpokenWords("Ich gehe heute.", "Du, gehst heute! (morgen)"),
              (std::vector<std::string>{"Du", "gehst", "morgen"}));
    // The token "--" has no letters left once its punctuation is stripped, yet it still appears in
    // the result, as an empty string.
    EXPECT_EQ(SentenceDiff::unmatchedSpokenWords("Ja", "Ja -- nein"), (std::vector<std::string>{"", "nein"}));
    EXPECT_TRUE(SentenceDiff::unmatchedSpokenWords("Ich gehe", "").empty());
}
