// espeak-ng's phonemes as the recognizer's tokens: the nearest forms of sounds it has no token
// for, per learning language, and American English words whose every token has a phone class.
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

} // namespace
} // namespace quendal::tools
