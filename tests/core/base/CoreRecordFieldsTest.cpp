// The review state and the sound topics are driven by their field lists, and every enumeration
// written as text by its name table: each case has one name of its own, and that name alone
// reads back.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/content/GrammarCard.h"
#include "core/features/FeatureArea.h"
#include "core/review/ReviewScheduler.h"
#include "core/review/ReviewState.h"
#include "core/scoring/Verdict.h"
#include "core/sounds/SoundTopic.h"
#include "core/spelling/SpellingCheck.h"
#include "core/visuals/SoundVisual.h"
#include "core/vocabulary/Levels.h"
#include "core/vocabulary/WordBank.h"
#include "support/RecordFieldChecks.h"

using namespace quendal;
using quendal::testing::expectEveryFieldCounts;

TEST(CoreRecordFields, EveryFieldChangedAloneChangesTheEncodingAndTheHash)
{
    // The default record has its optionals empty and the next one has them filled, so both forms
    // go through the check.
    expectEveryFieldCounts(ReviewState{});
    expectEveryFieldCounts(ReviewState{.box = 3, .due = Instant::fromReferenceSeconds(86400),
                                       .introduced = Instant::fromReferenceSeconds(10),
                                       .lastReviewed = Instant::fromReferenceSeconds(20), .correct = 2, .wrong = 1,
                                       .lastPronunciationOK = true});
    expectEveryFieldCounts(SoundTopic::WordPair{"Miete", "Mitte"});
    expectEveryFieldCounts(SoundTopic{.id = "ie-i", .category = SoundTopic::Category::prosody, .pairs = {{"a", "b"}}});
}

TEST(CoreRecordFields, TheReviewStateStillReadsABoxAboveTheTopAsTheTop)
{
    // Box 99 is lowered while decoding, so the encoding below writes 6 and the stored 99 is gone.
    // The optionals missing from the text stay missing from the output.
    const auto state = json::decodeDocument<ReviewState>(
        R"({"box": 99, "due": 1, "introduced": 0, "correct": 0, "wrong": 0})", "learning.json");
    EXPECT_EQ(state.box, ReviewScheduler::highestBox);
    EXPECT_EQ(json::encode(state).dump(), R"({"box":6,"correct":0,"due":1.0,"introduced":0.0,"wrong":0})");
}

// The fixture is empty: it only carries the enumeration type, so the one test below runs once for
// each type in TextEnums.
template <class E> class EnumNameTables : public ::testing::Test {};

using TextEnums = ::testing::Types<Article, CEFRLevel, GrammarCardKind, ReviewState::Stage, SoundTopic::Category,
                                   SoundVisual::Shape, SoundVisual::Tone, WordBank::Tier, FeatureArea, LearnCapability,
                                   PhonemeScoring::Verdict, SpellingCheck::Status, SpellingAlphabet::Kind>;
TYPED_TEST_SUITE(EnumNameTables, TextEnums);

TYPED_TEST(EnumNameTables, EachCaseHasItsOwnNameWhichAloneReadsBack)
{
    // The set holds views, not copies, so the names must live in storage that outlasts each pass
    // of the loop.
    std::set<std::string_view> names;
    for (const TypeParam value : enumCases<TypeParam>()) {
        const std::string_view name = enumText(value);
        SCOPED_TRACE(std::string(name));
        // insert reports false in second when the name is already there, which is how two cases
        // sharing a name are found.
        EXPECT_TRUE(names.insert(name).second) << "name used twice";
        EXPECT_EQ(enumFromRaw<TypeParam>(name), value);
        EXPECT_EQ(json::decodeDocument<TypeParam>(json::encode(value).dump(), "value.json"), value);
        // A leading space must make the lookup fail: names are matched exactly and not trimmed.
        EXPECT_EQ(enumFromRaw<TypeParam>(" " + std::string(name)), std::nullopt);
    }
    EXPECT_EQ(names.size(), std::size_t(enumCases<TypeParam>().size()));
    try {
        json::decodeDocument<TypeParam>(R"("no such case")", "value.json");
        // Reached only when decoding did not throw, as otherwise control goes straight to the
        // handler below.
        ADD_FAILURE() << "an unknown name decoded";
    } catch (const json::DecodeError &e) {
        // The message is built from the table's own description of the type, so each enumeration
        // must name itself in the error. A table described as "colour" would give: unknown colour
        // "no such case".
        EXPECT_EQ(e.problem(), "unknown " + std::string(enumNames<TypeParam>.what) + R"( "no such case")");
    }
}
