/*
 * Checks which learning areas can open with what is installed, and which entries of a package
 * manifest are wanted for a learner. Areas list the capabilities they require, PackageContents
 * turns three yes-or-no facts into the capabilities available, and the difference between the two
 * sets decides whether an area opens. The tests first pin the stored names, then the requirement
 * table, and then both combined for typical installations. The manifest rules are tested
 * separately, as a table of inputs and expected answers.
 */
#include <gtest/gtest.h>

#include "core/features/FeatureArea.h"
#include "core/features/PackageContents.h"

using namespace quendal;
using C = LearnCapability;
using A = FeatureArea;

TEST(FeatureRequirements, RawValues)
{
    // Round trip through the raw name, so an area whose name is missing from the parser or shared
    // with another one fails.
    for (auto a : kAllFeatureAreas)
        EXPECT_EQ(featureAreaFromRaw(rawValue(a)), a);
    EXPECT_EQ(rawValue(A::freeSpeech), "freeSpeech");
    EXPECT_EQ(kAllFeatureAreas.back(), A::words);
    // Names must match exactly: other capitals, an underscore or an empty text give no area
    // instead of a nearby guess.
    for (const char *bad : {"Lesson", "free_speech", ""})
        EXPECT_FALSE(featureAreaFromRaw(bad)) << bad;
    for (auto c : kAllLearnCapabilities)
        EXPECT_EQ(learnCapabilityFromRaw(rawValue(c)), c);
    EXPECT_EQ(rawValue(C::pronunciationCheck), "pronunciationCheck");
    EXPECT_FALSE(learnCapabilityFromRaw("voice"));
}

TEST(FeatureRequirements, EachAreaNeedsItsRow)
{
    const LearnCapabilities full{C::content, C::voices, C::pronunciationCheck};
    const LearnCapabilities listen{C::content, C::voices};
    const std::map<A, LearnCapabilities> table{
        {A::lesson, full},       {A::unit, full},         {A::review, full},
        {A::grammar, listen},    {A::dialog, listen},     {A::listening, listen},
        {A::reading, listen},    {A::placement, {C::content}},
        {A::road, full},         {A::race, full},         {A::games, listen},
        {A::speak, {C::pronunciationCheck}},              {A::freeSpeech, {C::speechRecognition}},
        {A::spelling, {C::speechRecognition}},            {A::words, {C::content}},
    };
    // Equal sizes, together with at() throwing for an area without a row, tie the table to the
    // full list. A new area therefore needs a row here before the test passes again.
    ASSERT_EQ(table.size(), kAllFeatureAreas.size());
    for (auto a : kAllFeatureAreas)
        EXPECT_EQ(requirements(a), table.at(a)) << rawValue(a);

    EXPECT_EQ(missingCapabilities(A::speak, {C::content, C::voices}), LearnCapabilities{C::pronunciationCheck});
    EXPECT_TRUE(missingCapabilities(A::words, {C::content}).empty());
    // Capabilities that are available but not required, such as speech recognition here, do not
    // show up in the result.
    EXPECT_EQ(missingCapabilities(A::lesson, {C::voices, C::speechRecognition}),
              (LearnCapabilities{C::content, C::pronunciationCheck}));
}

TEST(FeatureRequirements, CapabilitiesDecideWhichAreasOpen)
{
    // An area is open when nothing it requires is missing.
    auto openAreas = [](const LearnCapabilities &available) {
        std::set<A> out;
        for (auto a : kAllFeatureAreas)
            if (missingCapabilities(a, available).empty())
                out.insert(a);
        return out;
    };
    // The three flags stand for built-in content, the installed package and speech recognition, in
    // that order.
    EXPECT_TRUE(PackageContents::capabilities(false, false, false).empty());
    EXPECT_EQ(PackageContents::capabilities(true, true, true),
              (LearnCapabilities{C::content, C::voices, C::pronunciationCheck, C::speechRecognition}));
    EXPECT_EQ(PackageContents::capabilities(false, true, false), PackageContents::packageCapabilities());

    // German without the package: its built-in content opens placement and the word lists.
    EXPECT_EQ(openAreas(PackageContents::capabilities(true, false, false)), (std::set<A>{A::placement, A::words}));
    // Another language without the package: everything but the content-free areas misses content.
    const auto foreign = PackageContents::capabilities(false, false, false);
    for (auto a : kAllFeatureAreas) {
        // These three areas need pronunciation checking or speech recognition but no content, so
        // content must not be named as missing for them.
        const bool contentFree = a == A::speak || a == A::freeSpeech || a == A::spelling;
        EXPECT_EQ(missingCapabilities(a, foreign).contains(C::content), !contentFree) << rawValue(a);
    }
    EXPECT_EQ(openAreas(PackageContents::capabilities(false, false, true)), (std::set<A>{A::freeSpeech, A::spelling}));
    // Two of the 15 areas need speech recognition, which the package does not bring; the other 13
    // open.
    EXPECT_EQ(openAreas(PackageContents::capabilities(false, true, false)).size(), 13u);
}

TEST(FeatureRequirements, ManifestEntriesWanted)
{
    using Opt = std::optional<std::string>;
    // One manifest entry with its optional fields, the learner's language and chosen levels, and
    // whether the entry should be fetched.
    struct Case {
        Opt learn;
        Opt level;
        std::optional<bool> optional;
        const char *language;
        std::set<std::string> levels;
        bool wanted;
    };
    // An entry without a language counts as German. "all" fits German and Persian alike, and codes
    // and levels are compared with their case. An entry marked optional is refused even if its
    // level is chosen, and a level must be among the chosen ones, so B1 fails for A1 and A2.
    const Case cases[] = {
        {"all", std::nullopt, std::nullopt, "de", {}, true},
        {"all", std::nullopt, std::nullopt, "fa", {}, true},
        {std::nullopt, std::nullopt, std::nullopt, "de", {}, true},
        {std::nullopt, std::nullopt, std::nullopt, "en", {}, false},
        {"en", std::nullopt, std::nullopt, "en", {}, true},
        {"en", std::nullopt, std::nullopt, "de", {}, false},
        {"EN", std::nullopt, std::nullopt, "en", {}, false},
        {"de", std::nullopt, true, "de", {"A1"}, false},
        {"all", "A1", true, "de", {"A1"}, false},
        {"de", "A1", false, "de", {"A1"}, true},
        {"de", std::nullopt, false, "de", {}, true},
        {"de", "B1", std::nullopt, "de", {"A1", "A2"}, false},
        {"de", "B1", std::nullopt, "de", {"A1", "B1"}, true},
        {"de", "b1", std::nullopt, "de", {"B1"}, false},
    };
    // The index is printed on failure because the rows have no names; it counts from 0.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        EXPECT_EQ(PackageContents::isWanted(c.learn, c.level, c.optional, c.language, c.levels), c.wanted)
            << "case " << i;
    }
}
