// A new learner past the Learn tab plays a quiz game: Play, "Five games", "der die das", every
// noun's article tapped (the first one wrongly), the result, and the best back in the list.
#include <gtest/gtest.h>

#include "app/foundation/stores/LearningStore.h"
#include "app/play/GamePlayModel.h"
#include "app/play/GamesModel.h"
#include "app/shell/AppServices.h"
#include "app/shell/QuendalApp.h"
#include "core/text/UnicodeText.h"
#include "tests/journey/Journey.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

class GamesJourney : public Journey {
protected:
    GamesJourney() { shots = QStringLiteral("games"); }
};

} // namespace

TEST_F(GamesJourney, ANewLearnerPlaysDerDieDasThroughAndSeesTheBest)
{
    ASSERT_NO_FATAL_FAILURE(firstStart());
    ASSERT_NO_FATAL_FAILURE(openTab(QStringLiteral("play")));
    snap("play-tab");
    // The games are among the offline entries, below the online ones.
    scrollTo(QStringLiteral("play.games"));
    tap(QStringLiteral("play.games"));
    ASSERT_NE(shown(QStringLiteral("games.view")), nullptr);
    snap("games-list");
    tap(QStringLiteral("games.article"));

    auto *play = modelOf<GamePlayModel>(QStringLiteral("game.view"));
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(waitUntil([&] { return play->state() == GamePlayModel::State::Question; }))
        << "the games gate stayed closed or the run was not built: " << keyOf(play->state());
    const int rounds = play->run()->rounds();
    EXPECT_EQ(rounds, 15);
    snap("first-noun");
    const std::string missed = *play->current()->reviewWord;
    for (int round = 0; round < rounds; ++round) {
        ASSERT_EQ(play->run()->round(), round);
        const int right = play->current()->answer;
        ASSERT_NO_FATAL_FAILURE(tap(QStringLiteral("game.answer.%1").arg(round == 0 ? (right + 1) % 3 : right)));
        ASSERT_TRUE(play->run()->answered());
        if (round == 0)
            snap("first-noun-missed");
        // The reveal is heard and the footer goes on by itself.
        ASSERT_TRUE(waitUntil([&] { return play->run()->round() > round || play->run()->finished(); }, 20000))
            << "round " << round << " never moved on";
    }
    ASSERT_NE(shown(QStringLiteral("game.result")), nullptr);
    snap("result");
    const auto &learning = QuendalApp::instance()->services()->learning();
    EXPECT_EQ(play->run()->correct(), rounds - 1);
    EXPECT_EQ(learning->gameBest("article", "A1"), play->run()->points());
    EXPECT_TRUE(learning->wordState(text::toLower(missed))) << missed << " went into review";

    tap(QStringLiteral("game.done"));
    auto *games = modelOf<GamesModel>(QStringLiteral("games.view"));
    ASSERT_NE(games, nullptr);
    EXPECT_NE(shown(QStringLiteral("games.article.best")), nullptr);
    snap("games-list-with-best");
}
