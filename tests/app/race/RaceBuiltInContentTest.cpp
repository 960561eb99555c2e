// The race builder on the German content the application ships, through its real stores.
#include <gtest/gtest.h>

#include <set>

#include <QTest>

#include "app/foundation/content/ContentStore.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/race/client/RaceContentSource.h"
#include "core/race/RaceDefinitionBuilder.h"
#include "core/text/UnicodeText.h"
#include "core/text/Uuid.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using quendal::testing::TempAppEnvironment;
using Kind = RaceStationKind;

namespace {

// Builds races from the German content in the real stores and checks the rules a race must keep.
// The fixture waits for the vocabulary to load; one test then builds races for every focus and
// mode at two levels, the other asks for very long ones. The set returned here is the test's own
// list of permitted station kinds. A kind outside it fails the test, while a permitted kind that
// does not turn up goes unnoticed.
std::set<Kind> menuKinds(RaceFocus focus, RaceMode mode)
{
    if (focus == RaceFocus::grammar)
        return {Kind::gap, Kind::trueFalse, Kind::compare};
    // Vocabulary has one set whatever the mode, while speaking mode narrows the remaining focus to
    // three kinds. The silent step below then takes speak out, so silent vocabulary is left with
    // article, meaning, hear, translate and form.
    std::set<Kind> kinds = focus == RaceFocus::vocabulary
        ? std::set<Kind>{Kind::speak, Kind::article, Kind::meaning, Kind::hear, Kind::translate, Kind::form}
        : mode == RaceMode::speaking ? std::set<Kind>{Kind::speak, Kind::article, Kind::meaning}
                                     : std::set<Kind>{Kind::speak, Kind::article, Kind::meaning, Kind::gap, Kind::trueFalse};
    if (mode == RaceMode::silent)
        kinds.erase(Kind::speak);
    return kinds;
}

class RaceBuiltInContent : public ::testing::Test {
protected:
    TempAppEnvironment env;
    VocabularyStore vocabulary{env.settings(), LearnLanguage::de, {.preferredLanguages = QStringList{"en"}, .background = {}}};
    ContentStore content{LearnLanguage::de};

    void SetUp() override
    {
        // Loading ends on the event loop, which qWaitFor keeps running for up to ten seconds. A
        // failed ASSERT in SetUp skips the test body, so no race is built from a half-loaded
        // store.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vocabulary.isLoading(); }, 10000));
        ASSERT_TRUE(vocabulary.hasVocabulary());
    }
};

} // namespace

TEST_F(RaceBuiltInContent, EveryFocusAndModeBuildsAFullRaceAtA1AndA2)
{
    // One generator with a fixed seed runs through all combinations. The draws of a round depend
    // on the rounds before it, so a changed loop order or round count changes the later races.
    SeededGenerator random(2026);
    for (CEFRLevel level : {CEFRLevel::a1, CEFRLevel::a2}) {
        const RaceContent source = raceContent(level, vocabulary, content);
        ASSERT_FALSE(source.topics.empty());
        for (RaceFocus focus : kAllRaceFocuses) {
            for (RaceMode mode : kAllRaceModes) {
                const std::string what = std::string(rawValue(level)) + " " + std::string(rawValue(focus)) + " "
                    + std::string(rawValue(mode));
                for (int round = 0; round < 5; ++round) {
                    const auto d = buildRaceDefinition(level, 10, mode, focus, source, random);
                    ASSERT_TRUE(d) << what;
                    EXPECT_EQ(d->stations.size(), 10u) << what;
                    EXPECT_EQ(d->level, rawValue(level));
                    EXPECT_EQ(d->focus, focus);
                    EXPECT_EQ(d->mode, mode);
                    EXPECT_TRUE(Uuid::parse(d->id)) << d->id;
                    std::set<std::string> words;
                    for (const RaceStation &s : d->stations) {
                        EXPECT_TRUE(menuKinds(focus, mode).contains(s.kind)) << what << ": " << rawValue(s.kind);
                        // A word may occur at one station of a race only; stations without a word
                        // are exempt.
                        if (s.word) {
                            EXPECT_TRUE(words.insert(*s.word).second) << what << ": " << *s.word;
                        }
                        EXPECT_FALSE(s.resolution.empty()) << what << ": " << rawValue(s.kind);
                        // A speak station offers no choices, so the checks of options and answer
                        // index below do not apply to it.
                        if (s.kind == Kind::speak) {
                            EXPECT_TRUE(s.options.empty());
                            continue;
                        }
                        ASSERT_GE(s.options.size(), 2u) << what << ": " << rawValue(s.kind);
                        ASSERT_GE(s.answer, 0);
                        ASSERT_LT(s.answer, static_cast<int>(s.options.size())) << what;
                        // Options must still differ in lower case: two that differ only in
                        // capitals would count as one choice.
                        std::set<std::string> folded;
                        for (const std::string &o : s.options)
                            EXPECT_TRUE(folded.insert(text::toLower(o)).second) << what << ": " << o;
                    }
                    // What travels is what the receivers read back.
                    EXPECT_EQ(RaceDefinition::fromJson(d->toJson()).toJson(), d->toJson());
                }
            }
        }
    }
}

TEST_F(RaceBuiltInContent, ALongRaceIsClampedAndEndsWithTheContent)
{
    SeededGenerator random(7);
    // The largest 64-bit count must come back as 100 stations, without an overflow on the way.
    const auto vocabularyRace = buildRace(CEFRLevel::a1, INT64_MAX, RaceMode::mixed, RaceFocus::vocabulary, vocabulary,
                                          content, random);
    ASSERT_TRUE(vocabularyRace);
    EXPECT_EQ(vocabularyRace->stations.size(), 100u);
    // Grammar may run out of material before 100 stations, so a shorter race is accepted here,
    // down to five.
    const auto grammarRace = buildRace(CEFRLevel::a1, 100, RaceMode::mixed, RaceFocus::grammar, vocabulary, content, random);
    ASSERT_TRUE(grammarRace);
    EXPECT_LE(grammarRace->stations.size(), 100u);
    EXPECT_GE(grammarRace->stations.size(), 5u);
}
