// The journey's leg on the Play tab: a quiz game played through to its result.
#include "tests/journey/Journey.h"

#include <QQuickItem>

#include "app/foundation/stores/LearningStore.h"
#include "app/play/GamePlayModel.h"
#include "app/play/GamesModel.h"
#include "app/shell/AppServices.h"

namespace quendal::testing {

// Misses the first round on purpose and answers every later one right, so a game of ten rounds
// should end with nine correct. The counts are returned for the caller to judge; when a step fails
// early, the result comes back as far as it was filled.
Journey::GamePlayed Journey::playAGame(const QString &game)
{
    GamePlayed played;
    openTab(QStringLiteral("play"));
    snap("play-tab");
    // The games are among the offline entries, below the online ones.
    scrollTo(QStringLiteral("play.games"));
    tap(QStringLiteral("play.games"));
    EXPECT_NE(shown(QStringLiteral("games.view")), nullptr);
    snap("games-list");
    tap(QStringLiteral("games.") + game);

    auto *play = modelOf<GamePlayModel>(QStringLiteral("game.view"));
    EXPECT_NE(play, nullptr);
    if (!play)
        return played;
    EXPECT_TRUE(waitUntil([&] { return play->state() == GamePlayModel::State::Question; }))
        << "the games gate stayed closed or the run was not built: " << keyOf(play->state());
    if (play->state() != GamePlayModel::State::Question)
        return played;
    played.rounds = play->run()->rounds();
    seen << QStringLiteral("game %1: %2 rounds").arg(game).arg(played.rounds);
    snap("first-question");
    // Read before the first tap: once the round has moved on, the current question is another one.
    played.missed = play->current()->reviewWord;
    for (int round = 0; round < played.rounds; ++round) {
        EXPECT_EQ(play->run()->round(), round);
        const int right = play->current()->answer;
        const int options = int(play->current()->options.size());
        // The remainder wraps the deliberate miss back into the row: with four options and the
        // right one at 3, the tap goes to 0.
        tap(QStringLiteral("game.answer.%1").arg(round == 0 ? (right + 1) % options : right));
        EXPECT_TRUE(play->run()->answered()) << "round " << round;
        if (round == 0)
            snap("first-question-missed");
        // The reveal is heard and the footer goes on by itself.
        if (!waitUntil([&] { return play->run()->round() > round || play->run()->finished(); }, 20000)) {
            // The function returns a value, so the fatal ASSERT macros, which return nothing,
            // cannot be used here; the failure is recorded and the loop left by hand, since
            // further rounds would tap on a stale question.
            ADD_FAILURE() << "round " << round << " never moved on";
            return played;
        }
    }
    EXPECT_NE(shown(QStringLiteral("game.result")), nullptr);
    snap("result");
    played.correct = play->run()->correct();
    played.points = play->run()->points();
    // The best of the learner's level.
    EXPECT_EQ(app->services()->learning()->gameBest(game.toStdString(), rawValue(play->level())), played.points);

    tap(QStringLiteral("game.done"));
    EXPECT_NE(modelOf<GamesModel>(QStringLiteral("games.view")), nullptr);
    EXPECT_NE(shown(QStringLiteral("games.%1.best").arg(game)), nullptr);
    snap("games-list-with-best");
    return played;
}

} // namespace quendal::testing
