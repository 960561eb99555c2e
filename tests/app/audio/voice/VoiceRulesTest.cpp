/*
 * Checks the rules for picking and naming system voices with hand-made voice lists, so no
 * installed voice matters. Each test builds its voices with one helper and most walk a table of
 * cases, comparing identifiers or display names with the expected text. The tests follow the rules
 * in the order a choice passes through them: filter by language, find a default, prefer the
 * learner's own choice, then name the result. They share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "app/audio/voice/VoiceRules.h"

using namespace quendal;

namespace {

// A voice made without a name takes its id as the name. The tests that compare identifiers can
// leave it out, while the display name test passes its own.
SystemVoice rulesVoice(const char *id, const char *tag, VoiceQuality quality = VoiceQuality::standard, const char *name = nullptr)
{
    return {QString::fromUtf8(id), QString::fromUtf8(tag), QString::fromUtf8(name ? name : id), quality};
}

QString idOf(const std::optional<SystemVoice> &v) { return v ? v->identifier : QStringLiteral("<none>"); }

} // namespace

TEST(VoiceRules, VoicesOfTheLearningLanguageKeepEveryRegionInOrder)
{
    // The languages are interleaved on purpose: German sits at positions 1, 3 and 4. A filter that
    // stopped at the first other language, or that sorted by tag or moved de-DE to the front,
    // would not give "at", "de1", "ch".
    const std::vector<SystemVoice> installed{rulesVoice("en1", "en-US"), rulesVoice("at", "de-AT"), rulesVoice("fa1", "fa-IR"),
                                             rulesVoice("de1", "de-DE"), rulesVoice("ch", "de-CH"), rulesVoice("gb", "en-GB")};
    struct Case {
        LearnLanguage language;
        QStringList expected;
    };
    const Case cases[] = {
        {LearnLanguage::de, {"at", "de1", "ch"}},
        {LearnLanguage::en, {"en1", "gb"}},
        {LearnLanguage::fa, {"fa1"}},
    };
    for (const Case &c : cases) {
        QStringList got;
        for (const SystemVoice &v : VoiceRules::voicesOf(c.language, installed))
            got.append(v.identifier);
        EXPECT_EQ(got, c.expected) << c.language.rawValue().toStdString();
    }
}

TEST(VoiceRules, DefaultVoicePrefersTheBestTierOfThePreferredTagThenTheFirstVoice)
{
    const auto premiumAT = rulesVoice("premium-at", "de-AT", VoiceQuality::premium);
    const auto standardDE = rulesVoice("standard-de", "de-DE");
    const auto enhancedDE = rulesVoice("enhanced-de", "de-DE", VoiceQuality::enhanced);
    const auto premiumDE = rulesVoice("premium-de", "de-DE", VoiceQuality::premium);
    const auto swiss = rulesVoice("ch", "de-CH", VoiceQuality::enhanced);
    const auto platform = rulesVoice("platform", "de-DE");
    struct Case {
        const char *what;
        std::vector<SystemVoice> voices;
        std::optional<SystemVoice> platformVoice;
        QString expected;
    };
    // The tag is weighed before the tier. In the first row the premium de-AT voice loses to the
    // standard de-DE one, and in the fourth the enhanced Swiss voice wins over the premium
    // Austrian one just by coming first. The platform voice counts when the list is empty.
    const Case cases[] = {
        {"exact tag beats a better regional voice", {premiumAT, standardDE}, platform, "standard-de"},
        {"premium before enhanced before standard", {standardDE, enhancedDE, premiumDE}, platform, "premium-de"},
        {"enhanced before standard", {standardDE, enhancedDE}, platform, "enhanced-de"},
        {"only regional voices: the first in order", {swiss, premiumAT}, platform, "ch"},
        {"no voice of the language: the platform's", {}, platform, "platform"},
        {"nothing at all", {}, std::nullopt, "<none>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(idOf(VoiceRules::defaultVoice(c.voices, LearnLanguage::de, c.platformVoice)), c.expected) << c.what;

    // English and Persian look for their own preferred tags.
    EXPECT_EQ(idOf(VoiceRules::defaultVoice({rulesVoice("gb", "en-GB"), rulesVoice("us", "en-US")}, LearnLanguage::en, {})), "us");
    // As in the check above, the expected voice comes second in the list. A rule that missed the
    // preferred tag would fall back to the first voice and return "gb" or "fa" instead.
    EXPECT_EQ(idOf(VoiceRules::defaultVoice({rulesVoice("fa", "fa"), rulesVoice("ir", "fa-IR")}, LearnLanguage::fa, {})), "ir");
}

TEST(VoiceRules, SelectedVoiceIsTheChoiceOnlyWhenTheLanguageHasIt)
{
    const std::vector<SystemVoice> german{rulesVoice("a", "de-DE"), rulesVoice("b", "de-AT")};
    // This voice is not in the German list, so the answer "default" can come from nowhere but the
    // fallback argument.
    const auto fallback = std::optional(rulesVoice("default", "de-DE"));
    struct Case {
        const char *chosen;
        QString expected;
    };
    const Case cases[] = {
        {"b", "b"},
        {"a", "a"},
        {"", "default"},
        {"en-voice", "default"}, // chosen while another learning language was active
        {"B", "default"},        // identifiers compare exactly
        {"gone", "default"},     // no longer installed
    };
    for (const Case &c : cases)
        EXPECT_EQ(idOf(VoiceRules::selectedVoice(german, QString::fromUtf8(c.chosen), fallback)), c.expected) << c.chosen;
    // With neither a matching voice nor a fallback the result stays empty; callers have to handle
    // that.
    EXPECT_FALSE(VoiceRules::selectedVoice({}, "a", std::nullopt).has_value());
}

TEST(VoiceRules, DisplayNameAddsTheTierUnlessTheNameSaysIt)
{
    struct Case {
        VoiceQuality quality;
        const char *name, *expected;
    };
    // The tier's word counts in English or German and in any letter case, but it must be the
    // voice's own tier: an enhanced "Anna Premium" still gains "(Enhanced)". Standard voices get
    // no suffix, even when the name holds another tier's word.
    const Case cases[] = {
        {VoiceQuality::enhanced, "Anna (Erweitert)", "Anna (Erweitert)"},
        {VoiceQuality::enhanced, "Anna ERWEITERT", "Anna ERWEITERT"},
        {VoiceQuality::enhanced, "Anna Enhanced", "Anna Enhanced"},
        {VoiceQuality::enhanced, "Anna", "Anna (Enhanced)"},
        {VoiceQuality::enhanced, "Anna Premium", "Anna Premium (Enhanced)"},
        {VoiceQuality::premium, "Helena premium", "Helena premium"},
        {VoiceQuality::premium, "Helena", "Helena (Premium)"},
        {VoiceQuality::premium, "Helena erweitert", "Helena erweitert (Premium)"},
        {VoiceQuality::standard, "German (Adam)", "German (Adam)"},
        {VoiceQuality::standard, "Markus Enhanced", "Markus Enhanced"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VoiceRules::displayName(rulesVoice("id", "de-DE", c.quality, c.name)), QString::fromUtf8(c.expected)) << c.name;
}
