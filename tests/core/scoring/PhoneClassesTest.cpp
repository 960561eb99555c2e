#include <gtest/gtest.h>

#include "core/scoring/ClassMap.h"
#include "core/scoring/PhoneClasses.h"

using namespace quendal::PhonemeScoring;

namespace {

struct TokenCase {
    const char *token;
    const char *language;
    const char *expected;
};

} // namespace

TEST(PhoneClasses, TokensReduceToTheirClass)
{
    const TokenCase cases[] = {
        // German: long, stressed and back variants of a share one class
        {"aː", "de", "a"},
        {"\u0251", "de", "a"},
        {"ˈa", "de", "a"},
        {"ˌaː", "de", "a"},
        {"ɛː", "de", "e"},
        {"ɛ", "de", "e"},
        {"\u0294", "de", "t"},
        {"tʰ", "de", "t"},
        {"\u0261", "de", "g"},
        {"g", "de", "g"},
        {"\u03C7", "de", "x"},
        {"ɔɪ", "de", "ɔʏ"},
        {"əʊ", "de", "oʊ"},
        {"t\u032A", "de", "t"},
        {"a1", "de", "a"},
        {"æ", "de", "æ"},
        {"æ", "en", "æ"},
        {"ɣ", "de", "ɣ"},
        // Persian keeps ɑ and ʔ apart, folds æ into a and gathers q
        {"\u0251", "fa", "\u0251"},
        {"\u0251ː", "fa", "\u0251"},
        {"\u0252", "fa", "\u0251"},
        {"\u0294", "fa", "\u0294"},
        {"ʕ", "fa", "\u0294"},
        {"tʰ", "fa", "t"},
        {"æ", "fa", "a"},
        {"ɣ", "fa", "q"},
        {"\u0262", "fa", "q"},
        {"qː", "fa", "q"},
        {"ɛ", "fa", "e"},
        // unknown sounds are their own class, without marks
        {"ɲ", "de", "ɲ"},
        {"ˈɲː", "de", "ɲ"},
        {"ɲ", "xx", "ɲ"},
        // a token of marks only stays as it is
        {"5", "de", "5"},
        {"ː", "de", "ː"},
        {"ˈˌ", "fa", "ˈˌ"},
        // canonically equivalent spellings meet (c + combining cedilla is ç)
        {"c\u0327", "de", "ç"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(phoneClass(c.token, c.language), c.expected) << c.token << " / " << c.language;
}

TEST(PhoneClasses, EveryListedFormBelongsToItsOwnGroup)
{
    // A form listed in two groups would make the answer depend on lookup order.
    for (const char *language : {"de", "en"}) {
        for (const auto &[name, members] : classGroups(language)) {
            for (const auto &form : members) {
                EXPECT_EQ(phoneClass(form, language), name) << form;
                EXPECT_EQ(phoneClass("ˈ" + form + "ː", language), name) << form;
            }
        }
    }
    for (const auto &[name, members] : classGroups("fa")) {
        for (const auto &form : members) {
            if (form != "æ") { // æ is listed in the shared group æ and in the Persian a
                EXPECT_EQ(phoneClass(form, "fa"), name) << form;
            }
        }
    }
}

TEST(PhoneClasses, GroupsPerLanguage)
{
    EXPECT_EQ(classGroups("de").size(), 43u);
    EXPECT_EQ(&classGroups("en"), &classGroups("de"));
    const auto &fa = classGroups("fa");
    EXPECT_EQ(fa.size(), 46u); // ɑ, q and ʔ are added
    EXPECT_EQ(fa.at("a"), (std::set<std::string>{"a", "aː", "æ"}));
    EXPECT_EQ(fa.at("t"), (std::set<std::string>{"t", "tʰ"}));
    EXPECT_EQ(classGroups("de").at("a"), (std::set<std::string>{"a", "aː", "\u0251", "\u0251ː"}));
}

TEST(PhoneClasses, SpecialTokens)
{
    for (const char *t : {"<pad>", "<s>", "</s>", "<unk>", "|"})
        EXPECT_TRUE(isSpecialToken(t)) << t;
    for (const char *t : {"pad", "<PAD>", "a", ""})
        EXPECT_FALSE(isSpecialToken(t)) << t;
}

TEST(PhoneClasses, LabelsPerLanguage)
{
    const TokenCase cases[] = {
        {"\u0250", "de", "-er ending"},
        {"y", "de", "ü"},
        {"ts", "de", "z (ts)"},
        {"z", "de", "voiced s"},
        {"a", "de", "a"},
        {"ɲ", "de", "ɲ"},
        {"a", "fa", "short a"},
        {"\u0251", "fa", "long â"},
        {"q", "fa", "gh (ق / غ)"},
        {"ʃ", "fa", "sch"}, // Persian has no own label: the German one
        {"a", "en", "a"},
        {"ʃ", "en", "sh"},
        {"ç", "en", "ich sound (ch)"},
        {"v", "en", "v"},
        {"v", "de", "w"},
        {"v", "tr", "w"}, // unknown codes read as German
    };
    for (const auto &c : cases)
        EXPECT_EQ(label(c.token, c.language), c.expected) << c.token << " / " << c.language;
    EXPECT_EQ(label("ɔʏ"), "eu");
    EXPECT_EQ(label("ɑ"), "ɑ");
}
