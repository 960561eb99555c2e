// The Play screens drawn offscreen in both appearances: each of the five games played through on
// the built-in A1 content by scripted taps (a question, an answered one, the result), the games
// list with its bests, and the games gate without a package.
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include "app/foundation/stores/LearningStore.h"
#include "app/play/GamesModel.h"
#include "tests/app/play/PlayRig.h"
#include "tests/support/OffscreenView.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;

namespace {

// Adds an offscreen view to the rig. As a member of the derived class the view is destroyed before
// the rig, so its screens are gone before the environment they point to.
class GameScreens : public ::testing::Test, protected PlayRig {
protected:
    void SetUp() override { ASSERT_TRUE(loaded); }

    bool shows(const QString &name) const { return screen.shows(name); }
    // The tap's effects may pass through the event loop, so it is run before the caller looks at
    // the screen.
    void tap(const QString &name)
    {
        screen.tap(name);
        settle();
    }
    // The screen makes its own model, which is read back from it; the result is null if the view
    // could not be shown. Passing a null readiness lets the game start without a package, while
    // the gate test leaves the property out.
    GamePlayModel *showGame(const QString &game)
    {
        QQuickItem *view = screen.show("GamePlayView", {{"env", QVariant::fromValue(environment.get())},
                                                        {"game", game},
                                                        {"level", QStringLiteral("A1")},
                                                        {"readiness", QVariant::fromValue<QObject *>(nullptr)}});
        return view ? view->property("model").value<GamePlayModel *>() : nullptr;
    }
    void expectReadable(const QString &name)
    {
        const auto [light, dark] = screen.grabBoth(name);
        // The light picture must be more than 50 brighter than the dark one, which fails if a
        // screen ignores the appearance.
        EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 50) << name.toStdString();
    }

    OffscreenView screen{"play"};
};

} // namespace

TEST_F(GameScreens, EachGamePlaysThroughByTapsToItsResult)
{
    for (const QString game : {"blitz", "article", "gap", "oddOne", "trueFalse"}) {
        SCOPED_TRACE(game.toStdString());
        GamePlayModel *play = showGame(game);
        ASSERT_TRUE(play);
        // The run is not there as soon as the screen is shown, so the event loop runs until the
        // first question stands and its answers are drawn.
        ASSERT_TRUE(QTest::qWaitFor([&] { return play->state() == GamePlayModel::State::Question; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shows("game.answer.0"); }));
        EXPECT_TRUE(shows("game.prompt"));
        EXPECT_TRUE(shows("game.header"));
        EXPECT_FALSE(shows("game.next"));
        expectReadable(game + "-question");

        // The first question answered wrongly, every other one right.
        const int rounds = play->run()->rounds();
        tap(QStringLiteral("game.answer.%1").arg(play->current()->answer == 0 ? 1 : 0));
        EXPECT_TRUE(play->run()->answered());
        revealHeard();
        ASSERT_TRUE(shows("game.next"));
        // The first tap was wrong. A gap sentence is then corrected in any case, a trueFalse
        // statement only if option 1 was the right answer, and the word games keep their prompt.
        EXPECT_EQ(play->showsCorrection(), game == "gap" || (game == "trueFalse" && play->current()->answer == 1));
        expectReadable(game + "-answered");
        tap("game.next");
        for (int round = 1; round < rounds; ++round) {
            ASSERT_EQ(play->run()->round(), round);
            tap(QStringLiteral("game.answer.%1").arg(play->current()->answer));
            // Round 0 was missed and rounds 1, 2 and 3 were right, so the streak stands at 3 here.
            if (round == 3) {
                EXPECT_TRUE(shows("game.streak"));
            }
            revealHeard();
            tap("game.next");
        }
        ASSERT_EQ(play->state(), GamePlayModel::State::Finished);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shows("game.result"); }));
        EXPECT_EQ(play->run()->correct(), rounds - 1);
        // The single miss comes first, so all later answers form one streak and the longest streak
        // equals the number of right answers.
        EXPECT_EQ(play->run()->best(), rounds - 1);
        // Each game starts without a stored best, so the points of this run become it.
        EXPECT_EQ(words.learning->gameBest(game.toStdString(), "A1"), play->run()->points());
        expectReadable(game + "-result");
    }
}

TEST_F(GameScreens, TheHeaderShowsTheStreakAndTurnsTheTimeBarOrangeBelowThirtyPercent)
{
    GamePlayModel *play = showGame("article");
    ASSERT_TRUE(play && QTest::qWaitFor([&] { return shows("game.timeBar"); }));
    QQuickItem *bar = screen.item("game.timeBar");
    const QColor accent = bar->property("tint").value<QColor>();
    // 1250 of 4000 ms remain, which is 0.3125; 100 ms later it is 1150 / 4000 = 0.2875. The two
    // checks stand on either side of 0.3.
    advance(2750ms); // 0.3125 left
    EXPECT_EQ(bar->property("tint").value<QColor>(), accent);
    advance(100ms); // 0.2875 left
    EXPECT_NE(bar->property("tint").value<QColor>(), accent);
    expectReadable("article-time-running-out");
    for (int i = 0; i < 2; ++i) {
        // Checked before each tap, with 0 and then 1 right answer in a row. After the loop it is
        // 2, and the streak appears.
        EXPECT_FALSE(shows("game.streak"));
        tap(QStringLiteral("game.answer.%1").arg(play->current()->answer));
        revealHeard();
        tap("game.next");
    }
    EXPECT_TRUE(shows("game.streak"));
    // The next question has a full clock again, so the bar must return to the accent colour.
    EXPECT_EQ(bar->property("tint").value<QColor>(), Theme::instance()->colors()->accent());
}

TEST_F(GameScreens, TheGamesListShowsTheLevelAndBestsAboveZero)
{
    words.learning->setGame("article-B2", 240);
    // A stored best of 0 must look the same in the list as a game without any best, such as blitz
    // below.
    words.learning->setGame("gap-B2", 0);
    // The level is set before the list is shown, so its header and bests are those of B2.
    LearnerSettings(env.settings(), LearnLanguage::de).setLevel(QStringLiteral("B2"));
    QQuickItem *view = screen.show("GamesView", {{"env", QVariant::fromValue(environment.get())}});
    ASSERT_TRUE(view);
    auto *model = view->property("model").value<GamesModel *>();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->header(), QStringLiteral("Level B2 \u00B7 two to three minutes each"));
    for (const char *game : {"games.blitz", "games.article", "games.gap", "games.oddOne", "games.trueFalse"})
        EXPECT_TRUE(shows(game)) << game;
    EXPECT_TRUE(shows("games.article.best"));
    EXPECT_FALSE(shows("games.gap.best"));
    EXPECT_FALSE(shows("games.blitz.best"));
    EXPECT_EQ(model->games()->get(0).value("subtitle").toString(), "See the meaning, tap the German word. Fast.");
    expectReadable("games-list");

    // A best reached meanwhile shows at once; another setting names no level: A1.
    words.learning->setGame("blitz-B2", 75);
    // Checked without reopening the list or running the event loop, so the list must follow the
    // store directly.
    EXPECT_TRUE(shows("games.blitz.best"));
    LearnerSettings(env.settings(), LearnLanguage::de).setLevel(QStringLiteral("X9"));
    // A new model reads the unknown level from the settings as it gets its environment, and has to
    // fall back to A1.
    GamesModel other;
    other.setEnvironment(environment.get());
    EXPECT_EQ(other.levelRaw(), "A1");
    LearnerSettings(env.settings(), LearnLanguage::de).setLevel(QStringLiteral("A1"));
}

TEST_F(GameScreens, WithoutThePackageTheGamesGateShowsWhatIsMissing)
{
    // Unlike showGame(), no readiness is passed, so the gate stays closed over the rig's missing
    // package.
    QQuickItem *view = screen.show("GamePlayView", {{"env", QVariant::fromValue(environment.get())},
                                                    {"game", QStringLiteral("blitz")},
                                                    {"level", QStringLiteral("A1")}});
    ASSERT_TRUE(view);
    auto *play = view->property("model").value<GamePlayModel *>();
    // Gives a build that was wrongly started the chance to run. Without this, Building could just
    // mean that the event loop had not got to it yet.
    settle();
    EXPECT_EQ(play->state(), GamePlayModel::State::Building) << "nothing is built behind a closed gate";
    EXPECT_FALSE(shows("game.prompt"));
    expectReadable("game-gate-closed");
}
