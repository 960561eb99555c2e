#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/json/StrictJson.h"
#include "core/visuals/SoundVisuals.h"

using namespace quendal;
using VisualShape = SoundVisual::Shape;
using VisualTone = SoundVisual::Tone;

namespace {

std::vector<std::string> phones(std::initializer_list<const char *> list) { return {list.begin(), list.end()}; }

} // namespace

TEST(SoundVisuals, EveryClassHasItsShapeAndTone)
{
    struct Case {
        std::vector<std::string> classes;
        VisualShape shape;
        VisualTone tone;
    };
    const std::vector<Case> cases{
        {{"i"}, VisualShape::dot, VisualTone::front},
        {{"e"}, VisualShape::dot, VisualTone::midFront},
        {{"a"}, VisualShape::dot, VisualTone::open},
        {{"ə", "ɐ"}, VisualShape::dot, VisualTone::central},
        {{"y"}, VisualShape::ring, VisualTone::front},
        {{"ø"}, VisualShape::ring, VisualTone::midFront},
        {{"u"}, VisualShape::ring, VisualTone::back},
        {{"o"}, VisualShape::ring, VisualTone::midBack},
        {{"aɪ", "aʊ", "ɔʏ"}, VisualShape::glide, VisualTone::open},
        {{"p", "t", "k", "b", "d", "g", "ts", "pf", "tʃ"}, VisualShape::square, VisualTone::neutral},
        {{"f", "v", "s", "z", "ʃ", "ç", "x", "h"}, VisualShape::wave, VisualTone::neutral},
        {{"m", "n", "ŋ"}, VisualShape::soft, VisualTone::neutral},
        {{"r", "l", "j"}, VisualShape::slash, VisualTone::neutral},
        // English and Persian vowels and anything unknown are neutral squares.
        {{"æ", "eɪ", "oʊ", "ɑ", "ɡ", "", "?"}, VisualShape::square, VisualTone::neutral},
    };
    for (const auto &c : cases)
        for (const auto &cls : c.classes)
            EXPECT_EQ(SoundVisuals::visual(cls), (SoundVisual{cls, c.shape, c.tone})) << cls;
    // A decomposed ç (c + combining cedilla) is the same class.
    EXPECT_EQ(SoundVisuals::visual("c\u0327").shape, VisualShape::wave);
}

TEST(SoundVisuals, OnlyDotRingAndGlideAreVowelShapes)
{
    for (VisualShape s : kAllShapes)
        EXPECT_EQ(isVowel(s), s == VisualShape::dot || s == VisualShape::ring || s == VisualShape::glide) << rawValue(s);
    EXPECT_FALSE(isVowel(SoundVisuals::visual("æ").shape));
}

TEST(SoundVisuals, ShapesAndTonesTravelAsTheirCaseNames)
{
    const std::vector<std::string> shapes{"dot", "ring", "square", "wave", "soft", "slash", "glide"};
    const std::vector<std::string> tones{"front", "midFront", "back", "midBack", "open", "central", "neutral"};
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        EXPECT_EQ(rawValue(kAllShapes[i]), shapes[i]);
        EXPECT_EQ(shapeFromRaw(shapes[i]), kAllShapes[i]);
        EXPECT_EQ(json::encode(kAllShapes[i]), json::Json(shapes[i]));
        EXPECT_EQ(rawValue(kAllTones[i]), tones[i]);
        EXPECT_EQ(toneFromRaw(tones[i]), kAllTones[i]);
        EXPECT_EQ(json::encode(kAllTones[i]), json::Json(tones[i]));
    }
    EXPECT_EQ(json::decodeDocument<std::vector<VisualShape>>(R"(["glide","dot"])", "v.json"),
              (std::vector<VisualShape>{VisualShape::glide, VisualShape::dot}));
    EXPECT_EQ(json::decodeDocument<VisualTone>(R"("midBack")", "v.json"), VisualTone::midBack);

    for (const char *bad : {"Dot", "circle", "", " dot"}) {
        EXPECT_EQ(shapeFromRaw(bad), std::nullopt) << bad;
        EXPECT_EQ(toneFromRaw(bad), std::nullopt) << bad;
    }
    EXPECT_THROW(json::decodeDocument<VisualShape>(R"("circle")", "v.json"), json::DecodeError);
    EXPECT_THROW(json::decodeDocument<VisualTone>(R"("mid_front")", "v.json"), json::DecodeError);
}

TEST(SoundVisuals, GermanLettersOfEachClass)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"y", "ü"},  {"ø", "ö"},   {"ə", "e"},  {"ɐ", "er"},  {"ç", "ch"}, {"x", "ch"},  {"ʃ", "sch"},
        {"ts", "z"}, {"tʃ", "tsch"}, {"ŋ", "ng"}, {"aɪ", "ei"}, {"aʊ", "au"}, {"ɔʏ", "eu"}, {"z", "s"},
        {"v", "w"},  {"b", "b"},   {"a", "a"},  {"æ", "æ"},
    };
    for (const auto &[cls, letters] : cases)
        EXPECT_EQ(SoundVisuals::letters(cls), letters) << cls;
}

// Each learning language explains its own sounds: German's -er ending and its uvular r are
// never told to English or Persian learners, and their labels name the sounds.
TEST(SoundVisuals, ExplanationsSpeakOfTheLearningLanguage)
{
    struct Case {
        const char *language, *phoneClass;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"de", "r", "r: at the back of the throat or rolled; both are standard."},
        {"en", "r", "r: tongue tip curled up and back, touching nothing; lips a little rounded."},
        {"fa", "r", "r: the tongue tip taps once behind the upper teeth."},
        {"en", "\u0250", "u as in \u201Ccup\u201D: short and relaxed, jaw half open, tongue in the middle."},
        {"en", "θ", "th (think): tongue tip lightly between the teeth, air flows, no voice."},
        {"fa", "x", "kh (خ): air rubbing at the back of the mouth, no voice."},
        {"fa", "\u0251", "long â: mouth wide open, tongue back, lips slightly rounded."},
        {"en", "y", std::nullopt},
        {"fa", "ç", std::nullopt},
        {"de", "θ", std::nullopt},
        {"xx", "y", "ü: tongue forward as for i, lips rounded and pushed forward."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SoundVisuals::explanation(c.phoneClass, c.language), c.text) << c.language << " " << c.phoneClass;
    for (const auto &cls : {"y", "ø", "ə", "ɐ", "ç", "x", "ts", "r", "ŋ"})
        EXPECT_EQ(SoundVisuals::explanation(cls, "de"), SoundVisuals::explanation(cls)) << cls;
    const std::vector<std::string> classes{"θ", "ð", "w", "v", "æ", "e", "ɐ", "ə", "r", "ŋ", "ʃ", "tʃ", "dʒ",
                                           "z", "q", "x", "ʔ", "ʒ", "ɑ", "a", "h", "o", "i", "u", "y", "ç"};
    for (const char *language : {"en", "fa"})
        for (const auto &cls : classes)
            if (const auto text = SoundVisuals::explanation(cls, language))
                for (const char *german : {"German", "ü", "ö", "ä", "sch", "Mutter", "bitte", "singen"})
                    EXPECT_EQ(text->find(german), std::string::npos) << language << ": " << *text;
}

// Tips and bands name a sound by the learning language's own label where it has one; the
// German letters stay for German and for classes the language gives no label.
TEST(SoundVisuals, LettersOfALearningLanguage)
{
    struct Case {
        const char *language, *phoneClass, *letters;
    };
    for (const Case c : {Case{"en", "ʃ", "sh"}, Case{"en", "v", "v"}, Case{"en", "w", "w"}, Case{"en", "ð", "th (this)"},
                         Case{"en", "aɪ", "ei"}, Case{"en", "ç", "ch"}, Case{"fa", "x", "kh (خ)"}, Case{"fa", "q", "gh (ق / غ)"},
                         Case{"fa", "ʃ", "sch"}, Case{"fa", "a", "short a"}, Case{"de", "v", "w"}, Case{"de", "x", "ch"}})
        EXPECT_EQ(SoundVisuals::letters(c.phoneClass, c.language), c.letters) << c.language << " " << c.phoneClass;
    EXPECT_EQ(SoundVisuals::contrast("v", "w", "en"), (std::pair<std::string, std::string>{"v", "w"}));
    EXPECT_EQ(SoundVisuals::contrast("v", "w", "de"), (std::pair<std::string, std::string>{"w /v/", "w /w/"}));
    EXPECT_EQ(SoundVisuals::contrast("ç", "x", "en"), (std::pair<std::string, std::string>{"ch (ich)", "ch (ach)"}));
    EXPECT_EQ(SoundVisuals::contrast("ç", "x", "fa"), (std::pair<std::string, std::string>{"ch", "kh (خ)"}));
}

TEST(SoundVisuals, ExplanationsForSixteenClassesOnly)
{
    const std::vector<std::string> explained{"y", "ø", "u", "o", "i", "e", "a", "ə",
                                             "ɐ", "ç", "x", "ʃ", "z", "ts", "r", "ŋ"};
    for (const auto &cls : explained)
        EXPECT_NE(SoundVisuals::explanation(cls), std::nullopt) << cls;
    for (const char *cls : {"b", "aɪ", "s", "l", "æ", ""})
        EXPECT_EQ(SoundVisuals::explanation(cls), std::nullopt) << cls;

    // The texts are string-catalog keys: they must match to the character, quotes included.
    EXPECT_EQ(SoundVisuals::explanation("ə"), "unstressed e: short and relaxed, like the end of \u201Cbitte\u201D.");
    EXPECT_EQ(SoundVisuals::explanation("ɐ"),
              "-er ending: a short, relaxed a-like sound, like the end of \u201CMutter\u201D.");
    EXPECT_EQ(SoundVisuals::explanation("ŋ"), "ng: as in \u201Csingen\u201D, no separate g at the end.");
    EXPECT_EQ(SoundVisuals::explanation("ç"),
              "ich sound: tongue close to the palate at the front, air hisses softly, no voice.");
    EXPECT_EQ(SoundVisuals::explanation("y"), "ü: tongue forward as for i, lips rounded and pushed forward.");
}

TEST(SoundVisuals, PhoneSyllablesFollowTheVowelNuclei)
{
    struct Case {
        std::vector<std::string> phones;
        std::vector<IndexRange> syllables;
    };
    const std::vector<Case> cases{
        {{}, {}},
        {phones({"p", "s", "t"}), {{0, 3}}},
        {phones({"æ", "t"}), {{0, 2}}},                                // not a German vowel
        {phones({"m", "u", "t", "ɐ"}), {{0, 2}, {2, 4}}},              // one consonant opens the next
        {phones({"f", "e", "n", "s", "t", "ɐ"}), {{0, 3}, {3, 6}}},    // the first of several closes
        {phones({"pf", "l", "a", "n", "ts", "ə"}), {{0, 4}, {4, 6}}},
        {phones({"h", "aʊ", "s"}), {{0, 3}}},                          // trailing consonants stay
        {phones({"a", "ɐ"}), {{0, 1}, {1, 2}}},                        // nuclei side by side
        {phones({"ʃ", "t", "r", "a", "n", "t"}), {{0, 6}}},            // leading consonants stay
        {phones({"b", "aɪ", "s", "p", "iː", "l"}), {{0, 6}}},          // iː is no class: no nucleus
        {phones({"k", "i", "n", "d", "ɐ", "g", "a", "r", "t", "ə", "n"}), {{0, 3}, {3, 5}, {5, 8}, {8, 11}}},
    };
    for (const auto &c : cases) {
        const auto got = SoundVisuals::syllables(c.phones);
        ASSERT_EQ(got.size(), c.syllables.size()) << testing::PrintToString(c.phones);
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].lower, c.syllables[i].lower) << testing::PrintToString(c.phones) << " #" << i;
            EXPECT_EQ(got[i].upper, c.syllables[i].upper) << testing::PrintToString(c.phones) << " #" << i;
        }
    }
}

TEST(SoundVisuals, WordSyllablesNeverSpanTwoWords)
{
    struct Case {
        std::vector<std::string> phones;
        std::vector<std::size_t> starts;
        std::vector<IndexRange> syllables;
    };
    const std::vector<Case> cases{
        // "jetzt in": the t stays with jetzt, not "jez tin".
        {phones({"j", "e", "ts", "t", "i", "n"}), {0, 4}, {{0, 4}, {4, 6}}},
        {phones({"j", "e", "ts", "t", "i", "n"}), {}, {{0, 3}, {3, 6}}},
        // "guten Tag": within a word the usual cut, never across the start.
        {phones({"g", "u", "t", "ə", "n", "t", "a", "k"}), {0, 5}, {{0, 2}, {2, 5}, {5, 8}}},
        // A word without a vowel is a syllable of its own; repeats and starts past the end do nothing.
        {phones({"p", "s", "t", "a"}), {3, 3, 9}, {{0, 3}, {3, 4}}},
        {{}, {0}, {}},
    };
    for (const auto &c : cases) {
        const auto got = SoundVisuals::syllables(c.phones, c.starts);
        EXPECT_EQ(got, c.syllables) << testing::PrintToString(c.phones) << " starts " << testing::PrintToString(c.starts);
    }
}

TEST(SoundVisuals, ContrastNamesSoundsThatSpellAlike)
{
    const std::vector<std::tuple<std::string, std::string, std::string, std::string>> cases{
        {"ç", "x", "ch (ich)", "ch (ach)"},
        {"x", "ç", "ch (ach)", "ch (ich)"},
        {"z", "s", "s /z/", "s /s/"},
        {"ʃ", "s", "sch", "s"},  // spelled apart already
        {"ç", "ç", "ch", "ch"},  // the same sound needs no names
    };
    for (const auto &[expected, heard, first, second] : cases) {
        const auto [e, h] = SoundVisuals::contrast(expected, heard);
        EXPECT_EQ(e, first) << expected << " " << heard;
        EXPECT_EQ(h, second) << expected << " " << heard;
    }
}

TEST(SoundVisuals, SpansRunToTheNextStartAndNeverInvert)
{
    struct Case {
        std::vector<double> starts;
        double end;
        std::vector<TimeRange> spans;
    };
    const std::vector<Case> cases{
        {{0.0, 0.3, 0.5}, 0.9, {{0.0, 0.3}, {0.3, 0.5}, {0.5, 0.75}}},
        {{0.0, 0.3, 0.5}, 0.6, {{0.0, 0.3}, {0.3, 0.5}, {0.5, 0.6}}},
        {{0.4, 0.2}, 0.9, {{0.4, 0.4}, {0.2, 0.45}}},
        {{0.5}, 0.3, {{0.5, 0.5}}}, // an end before the last start
        {{}, 1.0, {}},
    };
    for (const auto &c : cases) {
        const auto got = SoundVisuals::spans(c.starts, c.end, 0.25);
        ASSERT_EQ(got.size(), c.spans.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_DOUBLE_EQ(got[i].lower, c.spans[i].lower) << i;
            EXPECT_DOUBLE_EQ(got[i].upper, c.spans[i].upper) << i;
        }
    }
}
