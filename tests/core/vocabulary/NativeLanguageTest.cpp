/*
 * Fixes the order and contents of the built-in language list, the exact-code lookups on it and the
 * language suggested from a list of preferred locales.
 */
#include <gtest/gtest.h>

#include "core/vocabulary/NativeLanguage.h"

using namespace quendal;

namespace {

std::vector<std::string> codes(const std::vector<NativeLanguage> &list)
{
    std::vector<std::string> out;
    for (const auto &l : list)
        out.push_back(l.code);
    return out;
}

} // namespace

TEST(NativeLanguage, BuiltInListAndLookups)
{
    // The order counts too: codes() keeps the list's order and vectors compare element by element.
    const std::vector<std::string> all{"de", "en", "tr", "ar", "uk", "ru", "pl", "ro", "fa", "ku", "sq", "es", "it"};
    EXPECT_EQ(codes(NativeLanguage::all()), all);
    EXPECT_EQ(NativeLanguage::all()[9], (NativeLanguage{"ku", "Kurdî (Kurmancî)", "Kurdisch (Kurmandschi)"}));

    auto withoutDe = all;
    // "de" stands first, so erasing the first element gives the list expected when "de" is
    // excluded.
    withoutDe.erase(withoutDe.begin());
    EXPECT_EQ(codes(NativeLanguage::all("de")), withoutDe);
    EXPECT_EQ(codes(NativeLanguage::all("xx")), all);
    EXPECT_EQ(codes(NativeLanguage::all("DE")), all); // codes compare exactly

    EXPECT_EQ(NativeLanguage::language("ar")->nativeName, "العربية");
    EXPECT_EQ(NativeLanguage::language("uk")->germanName, "Ukrainisch");
    EXPECT_FALSE(NativeLanguage::language("TR"));
    EXPECT_FALSE(NativeLanguage::language(" tr"));

    for (const char *code : {"ar", "fa"})
        EXPECT_TRUE(NativeLanguage::isRightToLeft(code)) << code;
    for (const char *code : {"AR", "de", "ku", "he", ""})
        EXPECT_FALSE(NativeLanguage::isRightToLeft(code)) << code;
}

TEST(NativeLanguage, SuggestionFromFirstPreferredLanguage)
{
    struct Case { std::vector<std::string> preferred; const char *learning; std::optional<std::string> suggested; };
    // The part before "-" or "_" is compared in lower case, so "EN-GB" gives "en". It must then be
    // in the built-in list, which "zh" is not, and differ from the learning language.
    const Case cases[] = {
        {{"tr-TR", "de-DE"}, "de", "tr"},
        {{"tr_TR"}, "de", "tr"},
        {{"pt-BR", "en-US"}, "de", std::nullopt}, // only the first one counts
        {{"de-DE"}, "de", std::nullopt},          // never the learning language itself
        {{"de-DE"}, "en", "de"},
        {{"EN-GB"}, "de", "en"},
        {{"fa"}, "de", "fa"},
        {{"zh-Hans-CN"}, "de", std::nullopt},
        {{}, "de", std::nullopt},
        {{""}, "de", std::nullopt},
    };
    // The message must not call front() on the case with no preferred languages, hence the
    // "(none)" branch.
    for (const auto &c : cases)
        EXPECT_EQ(NativeLanguage::suggestedCode(c.preferred, c.learning), c.suggested)
            << (c.preferred.empty() ? "(none)" : c.preferred.front()) << " learning " << c.learning;
}
