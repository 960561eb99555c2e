// The level test screen's decisions over the built-in course: a full run of 24 items, the
// settings written before Continue, the solution clip a quarter second after each item comes up,
// the note that no test is available where a language has no grammar cards, and a test built
// again once content with cards follows.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "app/audio/sentences/SentenceLibrary.h"
#include "app/foundation/content/ContentStore.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/learn/welcome/PlacementViewModel.h"
#include "support/FakeAudioOutput.h"
#include "support/TempAppEnvironment.h"
#include "tests/app/audio/sentences/SentencePackFixture.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;

namespace {

class PlacementViewModelTest : public ::testing::Test {
protected:
    void open(PlacementViewModel &test, LearnLanguage language = LearnLanguage::de)
    {
        content = std::make_unique<ContentStore>(language);
        PlacementViewModel::Setup setup;
        setup.content = content.get();
        setup.sentences = &sentences;
        setup.language = language;
        setup.scheduler = &env.time();
        test.setSettings(&env.settings());
        test.appear(setup);
    }

    // Picks the right option, or a wrong one.
    static void answer(PlacementViewModel &test, bool right)
    {
        const std::size_t key = PlacementQuiz::key(test.quiz().current()->card);
        test.pick(int(right ? key : (key + 1) % std::size_t(test.options().size())));
        test.advance();
    }

    TempAppEnvironment env;
    SentenceLibrary sentences{std::make_shared<FakeAudioOutput>(), env.time()};
    std::unique_ptr<ContentStore> content;
};

} // namespace

TEST_F(PlacementViewModelTest, AFullRunOfTheBuiltInCourseAsksTwentyFourItemsAndStoresTheLevelFirst)
{
    PlacementViewModel test;
    open(test);
    ASSERT_EQ(test.stage(), PlacementViewModel::Stage::Question);
    ASSERT_EQ(test.count(), 24) << "6 at A1, A2 and B1, 3 at B2 and C1";
    std::map<CEFRLevel, int> perLevel;
    for (const auto &item : test.quiz().items())
        ++perLevel[item.level];
    EXPECT_EQ(perLevel, (std::map<CEFRLevel, int>{{CEFRLevel::a1, 6}, {CEFRLevel::a2, 6}, {CEFRLevel::b1, 6},
                                                   {CEFRLevel::b2, 3}, {CEFRLevel::c1, 3}}));
    EXPECT_EQ(test.counter(), "Question 1 of 24");
    EXPECT_EQ(test.level(), "A1");

    for (int i = 0; i < 23; ++i)
        answer(test, true);
    EXPECT_EQ(test.counter(), "Question 24 of 24");
    EXPECT_EQ(test.level(), "C1");
    EXPECT_FALSE(env.settings().contains("learnerLevel"));
    answer(test, true);

    EXPECT_EQ(test.stage(), PlacementViewModel::Stage::Result);
    EXPECT_EQ(test.resultTitle(), "You start at C1");
    EXPECT_EQ(test.resultDetail(),
              "Your path starts with the units of this level. You can change the level any time in the settings.");
    // Stored before Continue.
    EXPECT_EQ(env.settings().value("learnerLevel").toString(), "C1");
    EXPECT_TRUE(env.settings().value("placementDone").toBool());
    QSignalSpy completed(&test, &PlacementViewModel::completed);
    test.complete();
    ASSERT_EQ(completed.count(), 1);
    EXPECT_EQ(completed.at(0).at(0).toString(), "C1");
}

TEST_F(PlacementViewModelTest, AnItemShowsItsGapsPromptAndVerdictStates)
{
    PlacementViewModel test;
    open(test);
    // Walk to a choose or ending card: its gaps are drawn as full-width low lines.
    while (test.quiz().current() && test.quiz().current()->card.type == GrammarCardKind::truefalse)
        answer(test, true);
    ASSERT_EQ(test.stage(), PlacementViewModel::Stage::Question);
    const GrammarCard &card = test.quiz().current()->card;
    EXPECT_FALSE(test.text().contains("___"));
    EXPECT_EQ(test.prompt(), card.type == GrammarCardKind::ending ? "Which ending fits?" : "Which form fits?");
    if (card.text->find("___") != std::string::npos) {
        EXPECT_TRUE(test.text().contains(QStringLiteral("\uFF3F\uFF3F")));
    }

    const int key = int(PlacementQuiz::key(card));
    const int wrong = (key + 1) % int(test.options().size());
    EXPECT_EQ(test.optionState(key), "idle");
    test.pick(wrong);
    test.pick(key); // a second tap changes nothing
    EXPECT_FALSE(test.pickedRight());
    EXPECT_EQ(test.optionState(key), "right");
    EXPECT_EQ(test.optionState(wrong), "wrong");
    for (int n = 0; n < test.options().size(); ++n) {
        if (n != key && n != wrong) {
            EXPECT_EQ(test.optionState(n), "dimmed");
        }
    }
}

TEST_F(PlacementViewModelTest, TheSolutionClipIsAskedForAQuarterSecondAfterTheItemComesUp)
{
    // The library has no packs: each request is counted as a fallback and plays nothing.
    PlacementViewModel test;
    open(test);
    env.time().advance(200ms);
    EXPECT_EQ(sentences.fallbacks(), 0);
    env.time().advance(60ms);
    EXPECT_EQ(sentences.fallbacks(), 1);

    // Leaving during the wait: nothing is asked; coming back neither rebuilds nor replays.
    answer(test, true);
    test.disappear();
    env.time().advance(1s);
    EXPECT_EQ(sentences.fallbacks(), 1);
    test.appear();
    env.time().advance(1s);
    EXPECT_EQ(sentences.fallbacks(), 1);
    EXPECT_EQ(test.index(), 1);
}

// The package brings the sentence packs of the learner's own level; the test climbs past it. It
// asks for the packs of the level it is in and the one after, and an item that comes up before
// its level's pack is there waits for the pack instead of asking for a clip that is not there.
TEST_F(PlacementViewModelTest, ThePacksOfTheLevelsReachedAreFetchedAheadAndAnItemWaitsForItsPack)
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    test::SentencePackFiles().add("other", QByteArray("clip")).write(dir, "A1");
    sentences.pointAt(folder.path());
    QStringList fetched;
    PlacementViewModel test;
    content = std::make_unique<ContentStore>(LearnLanguage::de);
    PlacementViewModel::Setup setup;
    setup.content = content.get();
    setup.sentences = &sentences;
    setup.scheduler = &env.time();
    setup.ensureLevel = [&](const QString &level) { fetched << level; };
    test.setSettings(&env.settings());
    test.appear(setup);
    EXPECT_EQ(fetched, (QStringList{"A1", "A2"}));
    env.time().advance(260ms);
    EXPECT_EQ(sentences.fallbacks(), 1) << "the A1 pack is there: its clip is asked for";

    for (int i = 0; i < 6; ++i)
        answer(test, true);
    ASSERT_EQ(test.level(), "A2");
    EXPECT_EQ(fetched, (QStringList{"A1", "A2", "B1"})) << "each level once, one ahead";
    env.time().advance(3s);
    EXPECT_EQ(sentences.fallbacks(), 1) << "no clip is asked of a pack that has not arrived";
    test::SentencePackFiles().add("other", QByteArray("clip")).write(dir, "A2");
    env.time().advance(PlacementViewModel::kPackPoll);
    EXPECT_EQ(sentences.fallbacks(), 2) << "once the pack is there the item's clip is asked for";

    // An item answered while its pack is on its way waits no more.
    for (int i = 0; i < 6; ++i)
        answer(test, true);
    ASSERT_EQ(test.level(), "B1");
    EXPECT_EQ(fetched, (QStringList{"A1", "A2", "B1", "B2"}));
    env.time().advance(300ms);
    test.pick(0);
    test::SentencePackFiles().add("other", QByteArray("clip")).write(dir, "B1");
    env.time().advance(3s);
    EXPECT_EQ(sentences.fallbacks(), 2);
}

TEST_F(PlacementViewModelTest, AContainerReplacedMidTestTakesItsStoresAlongAndTheNextItemsClipComesFromTheNewOne)
{
    // The package's content arriving replaces the container, and its stores go, while the
    // learner answers; the host hands the new container's stores to the screen.
    auto content = std::make_unique<ContentStore>(LearnLanguage::de);
    auto before = std::make_unique<SentenceLibrary>(std::make_shared<FakeAudioOutput>(), env.time());
    PlacementViewModel test;
    PlacementViewModel::Setup setup;
    setup.content = content.get();
    setup.sentences = before.get();
    setup.scheduler = &env.time();
    test.setSettings(&env.settings());
    test.appear(setup);
    ASSERT_EQ(test.stage(), PlacementViewModel::Stage::Question);
    env.time().advance(1s);
    EXPECT_EQ(before->fallbacks(), 1);

    ContentStore next(LearnLanguage::de);
    test.setProperty("content", QVariant::fromValue(&next));
    test.setProperty("sentences", QVariant::fromValue(&sentences));
    content.reset();
    before.reset();
    answer(test, true);
    env.time().advance(1s);
    EXPECT_EQ(test.index(), 1);
    EXPECT_EQ(sentences.fallbacks(), 1) << "the next item's clip was not asked of the new library";
}

TEST_F(PlacementViewModelTest, WithoutGrammarCardsNoTestIsAvailableAndTheLevelStays)
{
    env.settings().setValue("learnerLevel-en", "B2");
    PlacementViewModel test;
    open(test, LearnLanguage::en); // no package: English has no grammar content here
    EXPECT_EQ(test.stage(), PlacementViewModel::Stage::Unavailable);
    EXPECT_EQ(test.count(), 0);
    QSignalSpy completed(&test, &PlacementViewModel::completed);
    test.complete();
    ASSERT_EQ(completed.count(), 1);
    EXPECT_EQ(completed.at(0).at(0).toString(), "B2");
    EXPECT_EQ(env.settings().value("learnerLevel-en").toString(), "B2");
    EXPECT_FALSE(env.settings().contains("placementDone"));
}

TEST_F(PlacementViewModelTest, ATestBuiltWithoutCardsIsBuiltAgainOverTheNextContent)
{
    // As the screen is used: its host's stores through the properties. The first store has no card
    // (a container before the package's content), the next one has the course's.
    ContentStore before(LearnLanguage::en);
    ContentStore after(LearnLanguage::de);
    PlacementViewModel test;
    test.setProperty("settings", QVariant::fromValue<QObject *>(&env.settings()));
    test.setProperty("content", QVariant::fromValue(&before));
    test.appear();
    ASSERT_EQ(test.stage(), PlacementViewModel::Stage::Unavailable);

    test.setProperty("content", QVariant::fromValue(&after));
    EXPECT_EQ(test.stage(), PlacementViewModel::Stage::Question);
    EXPECT_EQ(test.count(), 24);

    // A test with cards is never built again: the learner's answers stay.
    answer(test, true);
    test.setProperty("content", QVariant::fromValue(&before));
    EXPECT_EQ(test.index(), 1);
    EXPECT_EQ(test.count(), 24);
}

TEST_F(PlacementViewModelTest, AnEnglishResultGoesUnderTheSuffixedKey)
{
    // The test runs over German cards here; only the language of the stored level matters.
    PlacementViewModel test;
    content = std::make_unique<ContentStore>(LearnLanguage::de);
    PlacementViewModel::Setup setup;
    setup.content = content.get();
    setup.language = LearnLanguage::en;
    setup.scheduler = &env.time();
    test.setSettings(&env.settings());
    test.appear(setup);
    for (int i = 0; i < 3; ++i)
        answer(test, false);
    EXPECT_EQ(test.stage(), PlacementViewModel::Stage::Result);
    EXPECT_EQ(test.resultDetail(), "The first units take you through the basics step by step.");
    EXPECT_EQ(test.scoreLine(), "A1: 0 / 3");
    EXPECT_EQ(env.settings().value("learnerLevel-en").toString(), "A1");
    EXPECT_FALSE(env.settings().contains("learnerLevel"));
}
