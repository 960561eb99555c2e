// A learner whom the level test places at B1: the Learn tab's path starts with the B1 units, the
// first is done to its end, the road of the learner's level drives B1 words, the next day the
// unit's words are due: the road of due words drives one and the review takes them; and the
// der-die-das game asks B1 nouns.
#include <gtest/gtest.h>

#include <QQuickItem>

#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/lessons/UnitRunnerModel.h"
#include "app/play/GamePlayModel.h"
#include "app/road/session/screens/RoadGameViewModel.h"
#include "app/shell/AppServices.h"
#include "app/shell/QuendalApp.h"
#include "core/vocabulary/Vocabulary.h"
#include "tests/journey/Journey.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

class PlacedJourney : public Journey {
protected:
    PlacedJourney() { shots = QStringLiteral("placed-b1"); }

    // The level of a headword of the German vocabulary (none for a word it lacks).
    static std::optional<CEFRLevel> levelOf(const QString &word)
    {
        const Vocabulary *vocabulary = QuendalApp::instance()->services()->vocabulary()->vocabulary();
        if (!vocabulary)
            return std::nullopt;
        const VocabEntry *entry = vocabulary->entry(word.toStdString());
        return entry ? entry->level : std::nullopt;
    }
};

} // namespace

TEST_F(PlacedJourney, ALearnerPlacedAtB1DoesTheFirstB1UnitAndMeetsB1WordsAgain)
{
    ASSERT_NO_FATAL_FAILURE(firstStart(CEFRLevel::b1));

    UnitRunnerModel *runner = startFirstUnit();
    ASSERT_NE(runner, nullptr);
    EXPECT_TRUE(runner->property("unitId").toString().startsWith(QLatin1String("b1-")))
        << text(runner->property("unitId").toString());
    ASSERT_NO_FATAL_FAILURE(walkUnit(*runner));
    ASSERT_NE(shown(QStringLiteral("way.today")), nullptr);
    snap("learn-tab-after-b1-unit");

    // The road of the learner's level drives B1 words.
    RoadGameViewModel *road = openRoadFromLearnTab(QStringLiteral("level-B1"));
    ASSERT_NE(road, nullptr);
    const QString gateWord = road->currentWord();
    EXPECT_EQ(levelOf(gateWord), CEFRLevel::b1) << text(gateWord);
    ASSERT_NO_FATAL_FAILURE(driveAGate(*road));
    snap("b1-road");
    ASSERT_NO_FATAL_FAILURE(pauseAndLeaveTheRoad(*road));

    // The next day the unit's words are due, and the road of due words drives them.
    ASSERT_NO_FATAL_FAILURE(comeBackTomorrow());
    RoadGameViewModel *dueRoad = openRoadFromLearnTab(QStringLiteral("review"));
    ASSERT_NE(dueRoad, nullptr);
    EXPECT_EQ(levelOf(dueRoad->currentWord()), CEFRLevel::b1) << text(dueRoad->currentWord());
    ASSERT_NO_FATAL_FAILURE(driveAGate(*dueRoad));
    snap("b1-due-road");
    ASSERT_NO_FATAL_FAILURE(pauseAndLeaveTheRoad(*dueRoad));
    // The daily review takes them.
    ASSERT_NO_FATAL_FAILURE(reviewDueWords());

    // The der-die-das game of the learner's level asks B1 nouns.
    ASSERT_NO_FATAL_FAILURE(openTab(QStringLiteral("play")));
    scrollTo(QStringLiteral("play.games"));
    tap(QStringLiteral("play.games"));
    ASSERT_NE(shown(QStringLiteral("games.view")), nullptr);
    tap(QStringLiteral("games.article"));
    auto *play = modelOf<GamePlayModel>(QStringLiteral("game.view"));
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(waitUntil([&] { return play->state() == GamePlayModel::State::Question; }))
        << keyOf(play->state());
    EXPECT_EQ(play->level(), CEFRLevel::b1);
    const QString noun = QString::fromStdString(*play->current()->reviewWord);
    EXPECT_EQ(levelOf(noun), CEFRLevel::b1) << text(noun);
    snap("b1-article-game");
    const int right = play->current()->answer;
    ASSERT_NO_FATAL_FAILURE(tap(QStringLiteral("game.answer.%1").arg(right)));
    EXPECT_TRUE(play->run()->answered());
}
