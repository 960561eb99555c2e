/*
 * Compares the language profiles for German, English and Persian with a JSON reference file, then
 * checks the lookups built on them. The reference is decoded into a small local struct and matched
 * field by field, so a failure names the language and topic. Further tests guard characters that
 * are hard to see in an editor, the fallback to German for unknown codes, and the rule that topic
 * lookups stay within one language.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "TopicIds.h"
#include "core/sounds/SoundTopics.h"
#include "core/sounds/SpeakProfile.h"
#include "QuendalPaths.h"

using namespace quendal;
using quendal::test::ids;
using Category = SoundTopic::Category;

namespace {

// Reads in binary mode so that the bytes arrive unchanged on every platform. A file that cannot be
// opened yields an empty string, not an error at this point.
std::string readFixture(const std::string &name)
{
    std::ifstream in(std::string(QUENDAL_TEST_DATA_DIR) + "/sounds/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Holds the reference as plain data. The spelling stays an optional string here, so the profile's
// enum value has to be turned into its raw string before the two can be compared.
struct ReferenceProfile {
    std::optional<std::string> spelling;
    std::vector<std::string> examples;
    std::string soundsDetail;
    std::vector<SoundTopic> topics;

    static ReferenceProfile decode(const json::Node &n)
    {
        // The values fill the fields by position, so their order must follow the declarations
        // above. Only the spelling may be absent from the document.
        return {n.optional<std::string>("spelling"), n.required<std::vector<std::string>>("examples"),
                n.required<std::string>("soundsDetail"), n.required<std::vector<SoundTopic>>("topics")};
    }
};

} // namespace

TEST(SpeakProfile, ProfilesMatchTheReviewedReference)
{
    const auto reference = json::decodeDocument<std::map<std::string, ReferenceProfile>>(
        readFixture("speak-profiles.json"), "speak-profiles.json");
    ASSERT_EQ(reference.size(), 3u);
    for (const auto &[language, expected] : reference) {
        SCOPED_TRACE(language);
        const auto &profile = SpeakProfile::profile(language);
        EXPECT_EQ(profile.language, language);
        // Maps the optional enum to an optional string; a profile without a spelling alphabet then
        // equals a reference without one.
        EXPECT_EQ(profile.spelling ? std::optional(std::string(rawValue(*profile.spelling))) : std::nullopt,
                  expected.spelling);
        EXPECT_EQ(profile.examples, expected.examples);
        EXPECT_EQ(profile.soundsDetail, expected.soundsDetail);
        // Stops the test on a mismatch, because the loop below uses one index for both lists and
        // would run past the end of a shorter profile list.
        ASSERT_EQ(ids(profile.topics), ids(expected.topics));
        for (std::size_t i = 0; i < expected.topics.size(); ++i) {
            SCOPED_TRACE(expected.topics[i].id);
            EXPECT_EQ(profile.topics[i].category, expected.topics[i].category);
            EXPECT_EQ(profile.topics[i].title, expected.topics[i].title);
            EXPECT_EQ(profile.topics[i].subtitle, expected.topics[i].subtitle);
            EXPECT_EQ(profile.topics[i].explanation, expected.topics[i].explanation);
            EXPECT_EQ(profile.topics[i].pairs, expected.topics[i].pairs);
            EXPECT_EQ(profile.topics[i].assessable, expected.topics[i].assessable);
        }
    }
    EXPECT_EQ(SpeakProfile::german().topics, SoundTopics::all());
}

TEST(SpeakProfile, InvisibleAndTypographicCharacters)
{
    // Zero-width non-joiners inside Persian words, spelled out so that they cannot go missing unseen.
    EXPECT_EQ(SpeakProfile::persian().examples.back(),
              "\u0645\u0646 \u06CC\u06A9 \u0642\u0647\u0648\u0647 \u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645.");
    EXPECT_EQ(SpeakProfile::topic("fa-stress", "fa")->pairs.at(2).a, "\u062E\u0627\u0646\u0647\u200C\u0647\u0627");
    for (const auto *p : {&SpeakProfile::german(), &SpeakProfile::english(), &SpeakProfile::persian()})
        EXPECT_TRUE(p->soundsDetail.ends_with(" \u2026")) << p->language;
    EXPECT_EQ(SpeakProfile::topic("u-ue", "de")->subtitle, "Mutter \u2013 M\u00FCtter");
    EXPECT_NE(SpeakProfile::topic("r", "de")->explanation.find("\u201EMutta\u201C"), std::string::npos);
    EXPECT_EQ(SpeakProfile::topic("fa-q", "fa")->title, "\u0642 / \u063A (gh) and \u06A9 (k)");
}

TEST(SpeakProfile, UnknownCodesGiveTheGermanProfile)
{
    // Addresses are compared, not contents: the lookup has to return a reference to the same
    // profile object that the named accessor gives.
    EXPECT_EQ(&SpeakProfile::profile("en"), &SpeakProfile::english());
    EXPECT_EQ(&SpeakProfile::profile("fa"), &SpeakProfile::persian());
    // Codes are matched exactly, with no trimming, case folding or cutting at the region, so "EN",
    // " en" and "en-US" all end at German.
    for (const char *code : {"de", "", "EN", "Fa", "es", "en-US", " en"})
        EXPECT_EQ(&SpeakProfile::profile(code), &SpeakProfile::german()) << '"' << code << '"';
    EXPECT_EQ(SpeakProfile::german().spelling, SpellingAlphabet::Kind::germanLegacy);
    EXPECT_EQ(SpeakProfile::english().spelling, SpellingAlphabet::Kind::nato);
    EXPECT_FALSE(SpeakProfile::persian().spelling);
}

TEST(SpeakProfile, LookupsStayInsideTheLanguage)
{
    struct Case {
        Category category;
        const char *language;
        std::vector<std::string> ids;
    };
    // A known language without topics in a category gives an empty list and does not borrow German
    // ones. The unknown "xx" does get the German consonants, through the same fallback as the
    // profile lookup.
    const Case cases[] = {
        {Category::prosody, "en", {}},
        {Category::prosody, "fa", {"fa-stress"}},
        {Category::prosody, "de", {"stress"}},
        {Category::vowels, "en", {"en-i", "en-ae-e", "en-u"}},
        {Category::consonants, "fa", {"fa-q", "fa-kh", "fa-ein", "fa-zh"}},
        {Category::consonants, "xx", {"ich-ach", "r", "cluster"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ids(SpeakProfile::topicsIn(c.category, c.language)), c.ids)
            << rawValue(c.category) << " " << c.language;

    // An id from another language is not found, even though that language has it. Likewise "r" is
    // missing in English, where the corresponding id is "en-r".
    EXPECT_FALSE(SpeakProfile::topic("fa-q", "de"));
    EXPECT_EQ(SpeakProfile::topic("fa-q", "fa")->title, "ق / غ (gh) and ک (k)");
    EXPECT_FALSE(SpeakProfile::topic("r", "en"));
    EXPECT_EQ(SpeakProfile::topic("en-r", "en")->subtitle, "red, right, around");
    EXPECT_EQ(SpeakProfile::topicsFor("en").size(), 7u);
    EXPECT_EQ(SpeakProfile::topicsFor("fa").size(), 6u);
    // words() drops repeats, so these are counts of distinct words, not twice the number of pairs.
    EXPECT_EQ(SpeakProfile::topic("fa-stress", "fa")->words().size(), 8u);
    EXPECT_EQ(SpeakProfile::topic("en-th", "en")->words().size(), 12u);
}
