/*
 * Checks the advice shown when one sound was expected and another was heard. Each language has a
 * table of rows with the expected sound, the heard one and a text, and hint looks a pair up in the
 * table of the language it is given. The tests check single texts, then go through whole tables
 * and look up every row again, so that table and lookup agree. The English and Persian rows are
 * also held against the phone classes and thresholds of the scoring, since advice for a pair that
 * scoring cannot report would never be used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/lexicon/PronunciationHints.h"
#include "core/scoring/PhoneClasses.h"
#include "core/scoring/PhonemeScoring.h"

using namespace quendal;

TEST(PronunciationHints, TableIsComplete)
{
    std::set<std::pair<std::string_view, std::string_view>> pairs;
    std::set<std::string_view> texts;
    // The sets hold views into the table's own strings, so nothing is copied. They drop repeats,
    // which makes the sizes below counts of different pairs and different texts. Looking up each
    // row's own pair also shows that no earlier row hides it.
    for (const auto &h : PronunciationHints::table("de")) {
        pairs.emplace(h.expected, h.heard);
        texts.insert(h.text);
        EXPECT_EQ(PronunciationHints::hint(h.expected, h.heard, "de"), std::string(h.text));
    }
    EXPECT_EQ(pairs.size(), 27u);
    // Two texts serve two pairs each, and so 27 pairs leave 25 texts.
    EXPECT_EQ(texts.size(), 25u); // ç and x heard as ʃ, a heard as e and as ɐ share a text
    // A code without a table of its own is German.
    for (const char *other : {"", "fr", "EN"})
        EXPECT_EQ(PronunciationHints::table(other).data(), PronunciationHints::table("de").data()) << other;
}

TEST(PronunciationHints, LookupIsByTheExactPair)
{
    // The expected sound comes first and the heard one second, and the order matters: a heard as ɐ
    // has advice, while ɐ heard as a, checked below, has none.
    EXPECT_EQ(PronunciationHints::hint("a", "\u0250", "de"), "Sounded closed. For a open the mouth wide.");
    EXPECT_EQ(PronunciationHints::hint("x", "ʃ", "de"), PronunciationHints::hint("ç", "ʃ", "de"));
    EXPECT_EQ(PronunciationHints::hint("e", "a", "de"), "Sounded like a. For e open the mouth less, tongue forward.");
    EXPECT_NE(PronunciationHints::hint("a", "e", "de"), PronunciationHints::hint("e", "a", "de"));
    EXPECT_EQ(PronunciationHints::hint("\u0250", "a", "de"), std::nullopt);
    EXPECT_EQ(PronunciationHints::hint("t", "d", "de"), std::nullopt);
    EXPECT_EQ(PronunciationHints::hint("", "", "de"), std::nullopt);
    // A decomposed ç is the same class.
    EXPECT_EQ(PronunciationHints::hint("c\u0327", "x", "de"), PronunciationHints::hint("ç", "x", "de"));
    // Two empty results would also compare equal, so this makes sure that the comparison above was
    // between real texts.
    EXPECT_TRUE(PronunciationHints::hint("c\u0327", "x", "de").has_value());
}

// English and Persian learners hear of their learning language's sounds: each language's own
// advice for a pair, none where only another language has advice for it.
TEST(PronunciationHints, EachLanguageHasItsOwnAdvice)
{
    struct Case {
        const char *language, *expected, *heard;
        // Empty where the language has no advice for the pair, even if another language does.
        std::optional<std::string> hint;
    };
    // The pair v heard as f stands in all three tables with a different text in each, so a lookup
    // in the wrong table shows at once. The rows with an empty result check the other direction: y
    // heard as u must not borrow German advice in English, nor θ heard as s English advice in
    // German.
    const Case cases[] = {
        {"de", "v", "f", "Sounded like f. w in German is voiced: let the vocal cords vibrate."},
        {"en", "v", "f", "Sounded like f. English v is voiced, at the end of a word too: let the vocal cords vibrate."},
        {"fa", "v", "f", "Sounded like ف. و (v) is voiced: let the vocal cords vibrate."},
        {"en", "v", "w", "Sounded like w. For v the upper teeth touch the lower lip; the lips are not rounded."},
        {"en", "w", "v", "Sounded like v. For w round the lips as for oo and open them into the next sound; the teeth stay off the lip."},
        {"en", "θ", "s", "Sounded like s. For th (think) rest the tongue tip lightly between the teeth and blow."},
        {"en", "ð", "d", "Sounded like d. For th (this) rest the tongue tip between the teeth and let the voice buzz, without a stop."},
        {"en", "ʃ", "s", "Sounded like s. For sh round the lips a little and pull the tongue tip back from the teeth."},
        {"en", "æ", "e", "Sounded like e (bed). For a (bad) drop the jaw further and spread the lips: the mouth opens wide."},
        {"en", "\u0250", "a", "Sounded like the a of father. For the u of cup the jaw is only half open and the tongue rests in the middle: short and relaxed."},
        {"en", "d", "t", "Sounded like t. English d stays voiced at the end of a word too (bad, not bat): let the voice run into it."},
        {"fa", "q", "g", "Sounded like g. For gh (ق / غ) the back of the tongue goes further back, towards the throat."},
        {"fa", "x", "k", "Sounded like k. For kh (خ) the tongue does not close: the air rubs through at the back of the mouth."},
        {"fa", "\u0251", "a", "Sounded like short a. For long â (آ) open the mouth wide, pull the tongue back and round the lips slightly."},
        {"fa", "\u0294", "h", "Sounded like h (ه). For ع / hamze close the throat for a moment and open it again, without breath."},
        // German's own pairs stay German's.
        {"en", "y", "u", std::nullopt},
        {"fa", "ç", "ʃ", std::nullopt},
        {"en", "z", "s", "Sounded like s. English z, and the s of is, was and dogs, is voiced, at the end of a word too: let it buzz."},
        {"fa", "z", "s", "Sounded like س. ز, ذ, ض and ظ are voiced: let the vocal cords vibrate."},
        {"de", "θ", "s", std::nullopt},
        {"de", "q", "g", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PronunciationHints::hint(c.expected, c.heard, c.language), c.hint)
            << c.language << " " << c.expected << " heard as " << c.heard;
}

// Every English and Persian pair is one the language's scoring can report (two classes of the
// language, both vowels or both consonants), appears once, and its advice never speaks of German.
TEST(PronunciationHints, EnglishAndPersianAdviceFitsTheirSounds)
{
    for (const char *language : {"en", "fa"}) {
        const auto &groups = PhonemeScoring::classGroups(language);
        std::set<std::pair<std::string_view, std::string_view>> pairs;
        for (const auto &h : PronunciationHints::table(language)) {
            // emplace reports false in second when the pair is already there, which catches a row
            // listed twice.
            EXPECT_TRUE(pairs.emplace(h.expected, h.heard).second) << language << " " << h.expected << "/" << h.heard;
            EXPECT_TRUE(groups.contains(std::string(h.expected))) << language << " " << h.expected;
            EXPECT_TRUE(groups.contains(std::string(h.heard))) << language << " " << h.heard;
            // The fields are the expected sound with its score, then the heard sound with its
            // score. At -0.3 against -3.0 the heard sound fits far better, a clear confusion, so
            // the verdict has to be flagged under the language's own thresholds; a pair that
            // scoring does not compare would fail here.
            const PhonemeScoring::PhoneScore confused{std::string(h.expected), -3.0, std::string(h.heard), -0.3};
            EXPECT_EQ(PhonemeScoring::verdict(confused, PhonemeScoring::Thresholds::forLanguage(language)),
                      PhonemeScoring::Verdict::flagged)
                << language << " " << h.expected << " heard as " << h.heard;
            EXPECT_EQ(PronunciationHints::hint(h.expected, h.heard, language), std::string(h.text));
            std::string lower(h.text);
            // The lambda takes an unsigned char because std::tolower is undefined for negative
            // values other than EOF, and the bytes of letters such as ü are negative where char is
            // signed.
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
            for (const char *german : {"german", "ü", "ö", "ä", "sch", "ach sound", "ich sound"})
                EXPECT_EQ(lower.find(german), std::string::npos) << language << ": " << h.text;
        }
        // A floor on the number of pairs, without which an empty table would pass the loop above
        // unnoticed.
        EXPECT_GE(pairs.size(), 20u) << language;
    }
}
