// espeak-ng's phonemes as the recognizer's tokens: the nearest forms of sounds it has no token
// for, per learning language, and American English, British English and Persian words whose every
// token has a phone class.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/scoring/PhoneClasses.h"
#include "tools/lexicon/EspeakPhonemizer.h"
#include "tools/lexicon/EspeakTokens.h"

namespace quendal::tools {
namespace {

struct FormCase {
    const char *language;
    std::string token;
    std::vector<std::string> forms;
};

TEST(EspeakTokens, NearestFormsFollowTheLearningLanguage)
{
    const std::vector<FormCase> cases{
        // English keeps its own sounds and splits those that are two tokens to the recognizer.
        {"en", "w", {"w"}},
        {"en", "ˈɑːɹ", {"ˈɑː", "ɹ"}},
        {"en", "ɪɹ", {"ɪ", "ɹ"}},
        {"en", "ˈaɪɚ", {"ˈaɪ", "ɚ"}},
        {"en", "iə", {"i", "ə"}},
        {"en", "əl", {"ə", "l"}},
        {"en", "n̩", {"ə", "n"}},
        {"en", "ᵻ", {"ɪ"}},
        {"en", "ɹ", {"ɹ"}},
        {"en", "ɚ", {"ɚ"}},
        {"en", "ə", {"ə"}},
        // British English's rounded o of "hot" is the a American says there.
        {"en", "ˈɒ", {"ˈɑ"}},
        // Persian's sounds are all its classes': none of German's loan-word forms applies.
        {"fa", "w", {"w"}},
        {"fa", "ˈɑ", {"ˈɑ"}},
        {"fa", "ɒ", {"ɒ"}},
        // German writes an English loan word's sounds as German ones.
        {"de", "w", {"v"}},
        {"de", "ˈeə", {"ˈɛː", "ɐ"}},
        {"de", "ɑ̃", {"ɑ"}},
        {"de", "iə", {"iə"}},
        // Persian keeps every sound (ɒ is its â, not German's ɔ); the digit its voice writes after q is none.
        {"fa", "ɒ", {"ɒ"}},
        {"fa", "w", {"w"}},
        {"fa", "1", {}},
        {"fa", "ˈɑ", {"ˈɑ"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EspeakTokens::nearestForms(c.token, c.language), c.forms) << c.language << ' ' << c.token;
}

TEST(EspeakTokens, AmericanEnglishWordsHaveKnownPhoneClasses)
{
    const EspeakPhonemizer espeak("en-us", "en");
    const auto &groups = PhonemeScoring::classGroups("en");
    for (const char *word : {"three", "this", "very", "water", "bottle", "button", "car", "here", "hair",
                             "tour", "fire", "hour", "area", "wanted", "world", "measure", "judge", "boy"}) {
        const auto tokens = espeak.tokens(word);
        EXPECT_FALSE(tokens.empty()) << word;
        for (const auto &token : tokens)
            EXPECT_TRUE(groups.contains(PhonemeScoring::phoneClass(token, "en"))) << word << ": " << token;
    }
}

// The sound topics' hard sounds (ق غ خ ع ژ, long â) as the Persian classes know them.
TEST(EspeakTokens, PersianWordsHaveKnownPhoneClasses)
{
    const EspeakPhonemizer espeak("fa", "fa");
    const auto &groups = PhonemeScoring::classGroups("fa");
    for (const char *word : {"قهوه", "غذا", "باغ", "خوب", "ساعت", "بعد", "ژاپن", "گاراژ", "بار", "بر",
                             "می\u200cخواهم", "خانه\u200cها", "چطور", "جمعه"}) {
        const auto tokens = espeak.tokens(word);
        EXPECT_FALSE(tokens.empty()) << word;
        for (const auto &token : tokens)
            EXPECT_TRUE(groups.contains(PhonemeScoring::phoneClass(token, "fa"))) << word << ": " << token;
    }
    // ق is q, ع a glottal stop, â its own class: the contrasts the topics teach survive.
    auto classes = [&](const char *word) {
        std::vector<std::string> out;
        for (const auto &token : espeak.tokens(word))
            out.push_back(PhonemeScoring::phoneClass(token, "fa"));
        return out;
    };
    EXPECT_EQ(classes("قهوه").front(), "q");
    EXPECT_EQ(classes("ساعت"), (std::vector<std::string>{"s", "\u0251", "\u0294", "a", "t"}));
    EXPECT_NE(classes("بار"), classes("بر"));
    // The training renders a word said wrong from espeak's names, one per token: the digit the
    // voice writes after q must not shift them.
    for (const char *word : {"قهوه", "آقا", "دقیقه"}) {
        const auto names = espeak.names(word);
        EXPECT_EQ(names.size(), espeak.tokens(word).size()) << word;
        EXPECT_NE(std::find(names.begin(), names.end(), "q1"), names.end()) << word;
    }
}

// A headword espeak reads wrong from its letters is given as phoneme input: the tokens are what
// its names say (the short vowels among them), not the letters' reading and not the names read as
// English letters, as espeak's text-to-phonemes call would read "[[…]]".
TEST(EspeakTokens, PersianPhonemeInputIsSaidAsItsNames)
{
    const EspeakPhonemizer espeak("fa", "fa");
    struct InputCase {
        const char *word;
        const char *input;
        std::vector<std::string> tokens;
    };
    const std::vector<InputCase> cases{
        {"کیف", "[[k'if]]", {"k", "i", "f"}},
        {"چهار", "[[tSah'AR]]", {"tʃ", "a", "h", "ɑ", "r"}},
        {"عراق", "[[eR'Aq1]]", {"e", "r", "ɑ", "q"}},
        {"کیف پول", "[[k'ife p'u:l]]", {"k", "i", "f", "e", "p", "u", "l"}},
    };
    for (const auto &c : cases) {
        std::vector<std::string> classes;
        for (const auto &token : espeak.tokens(c.input))
            classes.push_back(PhonemeScoring::phoneClass(token, "fa"));
        EXPECT_EQ(classes, c.tokens) << c.input;
        EXPECT_NE(espeak.tokens(c.word), espeak.tokens(c.input)) << c.word;
    }
    // Between two inputs the letters' reading still works.
    EXPECT_FALSE(espeak.tokens("خوب").empty());
}

TEST(EspeakTokens, BritishAndPersianWordsHaveKnownPhoneClasses)
{
    struct VoiceCase {
        const char *voice;
        const char *language;
        std::vector<const char *> words;
    };
    const std::vector<VoiceCase> cases{
        {"en", "en", {"hot", "dog", "car", "here", "go", "tour", "water", "bottle"}},
        {"fa", "fa", {"سلام", "قرآن", "خوب", "آب", "مسئله", "ژاکت"}},
    };
    for (const auto &c : cases) {
        const EspeakPhonemizer espeak(c.voice, c.language);
        const auto &groups = PhonemeScoring::classGroups(c.language);
        for (const char *word : c.words) {
            const auto tokens = espeak.tokens(word);
            EXPECT_FALSE(tokens.empty()) << word;
            for (const auto &token : tokens)
                EXPECT_TRUE(groups.contains(PhonemeScoring::phoneClass(token, c.language))) << word << ": " << token;
        }
    }
}

} // namespace
} // namespace quendal::tools
