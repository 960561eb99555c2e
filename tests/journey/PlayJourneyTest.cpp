// A new learner finds everything to play on the Play tab: the league card, the public race and
// the room with code (their setup screens), the sound road's list, each of the five games up to
// its first question, and a practice race up to its first station.
#include <gtest/gtest.h>

#include <QQuickItem>

#include "app/foundation/settings/AppSettings.h"
#include "app/play/GamePlayModel.h"
#include "app/race/screens/RaceViewModel.h"
#include "tests/journey/Journey.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

class PlayJourney : public Journey {
protected:
    PlayJourney()
    {
        shots = QStringLiteral("play");
        clock.setPace(1); // a game against the clock
    }

    // Back from a page the Play tab pushed, to its hub.
    void backToTheHub()
    {
        tap(QStringLiteral("play.stack.back"));
        ASSERT_NE(shown(QStringLiteral("play.league")), nullptr) << "not back on the Play tab";
    }
    // A card of the hub opens the screen of that name.
    void open(const QString &card, const QString &screen)
    {
        scrollTo(card);
        tap(card);
        ASSERT_NE(shown(screen), nullptr) << card.toStdString() << " did not open " << screen.toStdString();
        seen << screen;
    }
};

} // namespace

TEST_F(PlayJourney, ANewLearnerReachesEveryGameTheSoundRoadAndAPracticeRaceFromThePlayTab)
{
    // No race server is reachable here: the online count stays unknown.
    env.settings().setValue(QStringLiteral("raceServer"), QStringLiteral("ws://127.0.0.1:1/rennen/ws"));
    ASSERT_NO_FATAL_FAILURE(firstStart());
    ASSERT_NO_FATAL_FAILURE(openTab(QStringLiteral("play")));
    QQuickItem *league = shown(QStringLiteral("play.league.title"));
    ASSERT_NE(league, nullptr);
    EXPECT_EQ(league->property("text").toString(), QStringLiteral("League Bronze \u00B7 A1"));
    EXPECT_EQ(shown(QStringLiteral("play.public.badge"), 500), nullptr);
    snap("play-tab");

    // The entries open matchmaking and the lobby, which cannot reach the server and say so.
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("play.public"), QStringLiteral("race.search")));
    snap("public-race");
    tap(QStringLiteral("race.search"));
    QQuickItem *footer = shown(QStringLiteral("race.search.footer"));
    ASSERT_NE(footer, nullptr) << "matchmaking did not open";
    EXPECT_TRUE(footer->property("text").toString().startsWith(QStringLiteral("A1 · Mixed · ")))
        << "the stored mode reaches matchmaking: " << footer->property("text").toString().toStdString();
    snap("matchmaking");
    tap(QStringLiteral("play.stack.back"));
    ASSERT_NO_FATAL_FAILURE(backToTheHub());
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("play.room"), QStringLiteral("race.createRoom")));
    tap(QStringLiteral("race.createRoom"));
    ASSERT_NE(shown(QStringLiteral("race.lobby.footer")), nullptr) << "the new room's lobby did not open";
    snap("lobby-new-room");
    tap(QStringLiteral("play.stack.back"));
    ASSERT_NE(shown(QStringLiteral("race.createRoom")), nullptr);
    type(QStringLiteral("race.joinCode"), QStringLiteral("k3xp"));
    QQuickItem *join = shown(QStringLiteral("race.join"));
    ASSERT_NE(join, nullptr);
    EXPECT_TRUE(join->isEnabled()) << "four characters of code";
    snap("room-with-code");
    tap(QStringLiteral("race.join"));
    ASSERT_NE(shown(QStringLiteral("race.lobby.footer")), nullptr) << "the joined room's lobby did not open";
    snap("lobby-join");
    tap(QStringLiteral("play.stack.back"));
    ASSERT_NE(shown(QStringLiteral("race.createRoom")), nullptr);
    ASSERT_NO_FATAL_FAILURE(backToTheHub());

    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("play.road"), QStringLiteral("road.list")));
    snap("road-list");
    ASSERT_NO_FATAL_FAILURE(backToTheHub());

    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("play.games"), QStringLiteral("games.view")));
    for (const QString game : {"blitz", "article", "gap", "oddOne", "trueFalse"}) {
        tap(QStringLiteral("games.") + game);
        auto *play = modelOf<GamePlayModel>(QStringLiteral("game.view"));
        ASSERT_NE(play, nullptr) << game.toStdString();
        ASSERT_TRUE(waitUntil([&] { return play->state() == GamePlayModel::State::Question; }))
            << game.toStdString() << ": " << keyOf(play->state());
        seen << game;
        snap(game + QStringLiteral("-first-question"));
        tap(QStringLiteral("play.stack.back"));
        ASSERT_NE(shown(QStringLiteral("games.view")), nullptr);
    }
    ASSERT_NO_FATAL_FAILURE(backToTheHub());

    scrollTo(QStringLiteral("play.solo"));
    RaceViewModel *race = startPracticeRaceFromPlayTab(5, QStringLiteral("silent"));
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->stationCount(), 5);
    snap("practice-race");
}
