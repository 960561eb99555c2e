// Persian readings as Tehrani speech says them: which glottal stops become a longer vowel.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/lexicon/PersianReadings.h"

namespace quendal::tools {
namespace {

struct ReadingCase {
    const char *word;
    std::vector<std::string> letters;
    std::vector<std::string> said;
};

TEST(PersianReadings, GlottalStopBeforeAConsonantLengthensTheVowel)
{
    const std::vector<ReadingCase> cases{
        {"بعد", {"b", "a", "ʔ", "d"}, {"b", "a", "d"}},
        {"تعطیل", {"t", "a", "ʔ", "t", "i", "l"}, {"t", "a", "t", "i", "l"}},
        {"مستأجر", {"m", "o", "s", "t", "a", "ʔ", "dʒ", "e", "r"}, {"m", "o", "s", "t", "a", "dʒ", "e", "r"}},
        // Between vowels, at the start, after a consonant and at the end the catch is said.
        {"ساعت", {"s", "ɑ", "ʔ", "a", "t"}, {"s", "ɑ", "ʔ", "a", "t"}},
        {"علم", {"ʔ", "e", "l", "m"}, {"ʔ", "e", "l", "m"}},
        {"جمعه", {"dʒ", "o", "m", "ʔ", "e"}, {"dʒ", "o", "m", "ʔ", "e"}},
        {"شروع", {"ʃ", "o", "r", "u", "ʔ"}, {"ʃ", "o", "r", "u", "ʔ"}},
        {"", {}, {}},
    };
    for (const auto &c : cases) {
        auto phones = c.letters;
        PersianReadings::lengthenBeforeConsonant(phones);
        EXPECT_EQ(phones, c.said) << c.word;
    }
}

TEST(PersianReadings, VowelsMeetAcrossTheGlide)
{
    const std::vector<ReadingCase> cases{
        {"سیاه", {"s", "i", "ɑ", "h"}, {"s", "i", "j", "ɑ", "h"}},
        {"دایی", {"d", "ɑ", "i"}, {"d", "ɑ", "j", "i"}},
        {"دستشویی", {"d", "a", "s", "t", "ʃ", "u", "i"}, {"d", "a", "s", "t", "ʃ", "u", "j", "i"}},
        {"بفرمایید", {"b", "e", "f", "a", "r", "m", "ɑ", "i", "d"}, {"b", "e", "f", "a", "r", "m", "ɑ", "j", "i", "d"}},
        // A glide already there, vowels apart, and a and e before i (رئیس, a hamze's seat) stay.
        {"زیاد", {"z", "i", "j", "ɑ", "d"}, {"z", "i", "j", "ɑ", "d"}},
        {"کتاب", {"k", "e", "t", "ɑ", "b"}, {"k", "e", "t", "ɑ", "b"}},
        {"رئیس", {"r", "a", "i", "s"}, {"r", "a", "i", "s"}},
    };
    for (const auto &c : cases) {
        auto phones = c.letters;
        PersianReadings::glideBetweenVowels(phones);
        EXPECT_EQ(phones, c.said) << c.word;
    }
}

TEST(PersianReadings, TheMarkedEzafeFollowsTheWord)
{
    EXPECT_EQ(PersianReadings::withoutEzafeMark("نامِ"), "نام");
    EXPECT_EQ(PersianReadings::withoutEzafeMark("نام"), std::nullopt);
    EXPECT_EQ(PersianReadings::withoutEzafeMark("\u0650"), std::nullopt); // the mark alone is no word
    EXPECT_EQ(PersianReadings::withoutEzafeMark("کِتاب"), std::nullopt);   // a vowel mark inside the word

    const std::vector<ReadingCase> cases{
        {"نامِ", {"n", "ɑ", "m"}, {"n", "ɑ", "m", "e"}},
        {"تاکسیِ", {"t", "ɑ", "k", "s", "i"}, {"t", "ɑ", "k", "s", "i", "j", "e"}},
        {"جایِ", {"dʒ", "ɑ", "j"}, {"dʒ", "ɑ", "j", "e"}},
        {"پاییزِ", {"p", "ɑ", "j", "i", "z"}, {"p", "ɑ", "j", "i", "z", "e"}},
    };
    for (const auto &c : cases) {
        auto phones = c.letters;
        PersianReadings::addEzafe(phones);
        EXPECT_EQ(phones, c.said) << c.word;
    }
}

} // namespace
} // namespace quendal::tools
