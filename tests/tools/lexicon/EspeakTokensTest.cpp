// espeak-ng's phonemes as the recognizer's tokens: the nearest forms of sounds it has no token
// for, per learning language, and American English, British English and Persian words whose every
// token has a phone class.
#include <gtest/gtest.h>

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
                if (token != "1") // espeak's Persian writes a tone digit after q: no sound, the model tool drops it
                    EXPECT_TRUE(groups.contains(PhonemeScoring::phoneClass(token, c.language))) << word << ": " << token;
        }
    }
}

} // namespace
} // namespace quendal::tools
