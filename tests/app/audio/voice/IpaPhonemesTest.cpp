#include <gtest/gtest.h>

#include "app/audio/voice/IpaPhonemes.h"

using namespace quendal;

TEST(IpaPhonemes, LexiconAndWordBankTranscriptionsBecomePhonemeInput)
{
    struct Case {
        const char *ipa, *language;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        // The word bank's fine IPA, stress and length included.
        {"ɡˈuːtən mˈɔɾɡən", "de", "[[g'u:t@n m'Org@n]]"},
        {"hˈɑːbən", "de-DE", "[[h'A:b@n]]"},
        {"kˈœnən", "de", "[[k'Wn@n]]"},
        {"ˈoːdɜ", "de", "[['o:d3]]"},
        // The lexicon's phone classes, written one after another.
        {"ʃøn", "de", "[[SY:n]]"},
        {"pfaɪfə", "de", "[[pFaIf@]]"},
        {"tsaɪt", "de", "[[tsaIt]]"},
        {"ɔʏçɐ", "de", "[[OYC3]]"},
        {"dʒʊŋəl", "de", "[[dZUN@l]]"},
        // Neighbours espeak-ng would read as one sound are kept apart.
        {"na.ɪç", "de", "[[na%IC]]"},
        {"ta.ɪ", "de", "[[ta%I]]"},
        {"t.s", "de", "[[t%s]]"},
        // Tie bars, syllable breaks and a length mark on a consonant change nothing.
        {"t͡ʃʏs", "de", "[[tSys]]"},
        {"ʃɪfː", "de", "[[SIf]]"},
        {"ʔaː", "de", "[[?a:]]"},
        // English and Persian use their own phoneme names.
        {"θˈɪŋk", "en-US", "[[T'INk]]"},
        {"ðə kˈæt", "en", "[[D@ k'at]]"},
        {"wˈɔːtɚ", "en-GB", "[[w'O:t3]]"},
        {"ɡˈoʊ", "en", "[[g'oU]]"},
        {"qæhvˈe", "fa", "[[qahv'e]]"},
        {"ʔɑb", "fa-IR", "[[?Ab]]"},
        {"ɣæzɑ", "fa", "[[qazA]]"},
        {"ruz", "fa", "[[Ruz]]"},
        // A sound outside the tables, or no sound at all: the text is spoken instead.
        {"ʘa", "de", std::nullopt},
        {"haʊs!", "de", std::nullopt},
        {"ɣ", "de", std::nullopt},
        {"y", "en", std::nullopt},
        {"", "de", std::nullopt},
        {"ˈ ː", "de", std::nullopt},
        {"haʊs", "fr", std::nullopt},
        {"haʊs", "", std::nullopt},
        {"haʊs", "deu", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IpaPhonemes::espeakInput(c.ipa, c.language), c.expected) << c.ipa << " / " << c.language;
}

TEST(IpaPhonemes, EveryPhoneClassOfTheLexiconsConverts)
{
    // The classes the pronunciation check works with, per learning language.
    const char *german[] = {"u", "y", "o", "ø", "i", "e", "a", "ə", "ɐ", "r", "ç", "x", "ʃ", "s", "z", "t", "d",
                            "k", "g", "p", "b", "m", "n", "ŋ", "l", "f", "v", "h", "j", "ts", "pf", "tʃ",
                            "aɪ", "aʊ", "ʒ", "dʒ", "eɪ", "ɔʏ"};
    const char *english[] = {"u", "o", "i", "e", "a", "ə", "ɐ", "r", "s", "z", "t", "d", "k", "g", "p", "b", "m",
                             "n", "ŋ", "l", "f", "v", "h", "j", "tʃ", "aɪ", "aʊ", "θ", "ð", "ʒ", "w", "dʒ", "æ",
                             "eɪ", "ɔʏ", "oʊ"};
    const char *persian[] = {"a", "ɑ", "e", "i", "o", "u", "q", "ʔ", "t", "d", "k", "g", "p", "b", "m", "n", "l",
                             "f", "v", "s", "z", "ʃ", "ʒ", "x", "h", "j", "r", "tʃ", "dʒ"};
    for (const char *phone : german)
        EXPECT_TRUE(IpaPhonemes::espeakInput(phone, "de").has_value()) << "de " << phone;
    for (const char *phone : english)
        EXPECT_TRUE(IpaPhonemes::espeakInput(phone, "en").has_value()) << "en " << phone;
    for (const char *phone : persian)
        EXPECT_TRUE(IpaPhonemes::espeakInput(phone, "fa").has_value()) << "fa " << phone;
}
