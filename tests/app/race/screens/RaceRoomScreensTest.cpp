// The private lobby and public matchmaking drawn offscreen in both appearances, in each state a
// learner meets: connecting, the host's room with its players, the guest's wait, a race to go
// back to, a race of a newer app, the failed connection, the note of missing content; searching
// alone with the practice offer, the waiting players and the countdown, a finished race.
#include <QQuickItem>
#include <gtest/gtest.h>

#include "app/race/client/RaceClient.h"
#include "app/race/screens/RaceLobbyModel.h"
#include "app/race/screens/RaceSearchModel.h"
#include "tests/app/race/screens/RaceRoomFakes.h"
#include "tests/support/OffscreenView.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Joins the fake sockets of the room rig to one offscreen view. GoogleTest builds a new fixture
// for each test, so sockets, clipboard and virtual time start afresh. The rig is a protected base
// because the test bodies are subclasses and reach its members directly.
class RaceRoomScreens : public ::testing::Test, protected RaceRoomFakes {
protected:
    // A fatal failure here keeps the test body from running, so no test goes on with a rig that
    // did not load.
    void SetUp() override { ASSERT_TRUE(loaded); }

    bool shows(const QString &name) const { return screen.shows(name); }
    void expectReadable(const QString &name)
    {
        // The state is grabbed in both appearances, and the light picture must be more than 50
        // brighter than the dark one; a view that ignored the appearance would give two equal
        // values and fail.
        const auto [light, dark] = screen.grabBoth(name);
        EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 50) << name.toStdString();
    }
    // Without a code the lobby opens as for a host; the guest tests pass one to join. The result
    // is null when the view does not show or holds no such model, so callers assert it before use.
    RaceLobbyModel *showLobby(const QString &code = {})
    {
        QQuickItem *view = screen.show("RaceLobbyView", {{"env", QVariant::fromValue(raceEnv.get())}, {"code", code}});
        return view ? view->property("model").value<RaceLobbyModel *>() : nullptr;
    }
    RaceSearchModel *showSearch()
    {
        QQuickItem *view = screen.show("RaceSearchView", {{"env", QVariant::fromValue(raceEnv.get())},
                                                          {"level", "A2"},
                                                          {"mode", int(RaceEntryModel::Mode::Silent)}});
        return view ? view->property("model").value<RaceSearchModel *>() : nullptr;
    }
    // A missing item gives an empty string, so a comparison with the expected text fails instead
    // of dereferencing null.
    QString text(const QString &name) const
    {
        QQuickItem *item = screen.item(name);
        return item ? item->property("text").toString() : QString();
    }

    // As a member of the derived class the view is destroyed before the rig base, so the screens
    // are gone before raceEnv, which they hold as a plain pointer.
    OffscreenView screen{"race-rooms"};
};

TEST_F(RaceRoomScreens, TheHostsRoomFromConnectingToTheStart)
{
    RaceLobbyModel *lobby = showLobby();
    ASSERT_TRUE(lobby);
    ASSERT_EQ(sockets.count(), 1) << "the lobby connects when it shows";
    EXPECT_EQ(text("race.status.text"), "Connecting …");
    EXPECT_FALSE(shows("race.lobby.invitation"));
    expectReadable("lobby-connecting");

    // room() replaces whole keys: these three players displace its default list, while "you" and
    // "host" both stay p1, which makes the learner the host.
    room({{"level", "A2"}, {"count", 20}, {"mode", "mixed"},
          {"players", QJsonArray{racerJson("p1", {{"name", "Mia"}, {"country", "DE"}, {"color", "blue"}}),
                                 racerJson("p2", {{"name", "Jonas"}, {"build", "9999"}, {"color", "green"}}),
                                 racerJson("p3", {{"name", "Aylin"}, {"online", false}, {"color", "orange"}})}}});
    EXPECT_EQ(text("race.code"), "A B 1 2 C D");
    EXPECT_TRUE(shows("race.lobby.start"));
    EXPECT_TRUE(screen.item("race.lobby.start")->isEnabled());
    EXPECT_TRUE(shows("race.lobby.host"));
    // p2 was sent with build 9999, and its row carries the version note.
    EXPECT_TRUE(shows("race.lobby.player.version.p2"));
    expectReadable("lobby-host");

    screen.tap("race.lobby.copy");
    // The code is shown spaced out but copied as the plain AB12CD, and exactly once.
    EXPECT_EQ(clipboard->copied, QStringList{"AB12CD"});
    EXPECT_EQ(screen.item("race.lobby.copy")->property("text").toString(), "Copied");
    screen.tap("race.lobby.share");
    EXPECT_EQ(opener->opened.size(), 1);

    // The drop comes after the room was joined, so the start button must stay on the screen,
    // disabled.
    socket().fail();
    EXPECT_EQ(text("race.status.text"), "Connection lost – reconnecting …");
    EXPECT_FALSE(screen.item("race.lobby.start")->isEnabled());
    expectReadable("lobby-reconnecting");
}

TEST_F(RaceRoomScreens, TheGuestsRoomWaitingResumingAndTooOld)
{
    RaceLobbyModel *lobby = showLobby("ab12cd");
    ASSERT_TRUE(lobby);
    // Only "you" changes; the host stays p1, so the waiting line takes its name from Mia's entry.
    room({{"you", "p2"},
          {"players", QJsonArray{racerJson("p1", {{"name", "Mia"}, {"color", "blue"}}),
                                 racerJson("p2", {{"name", "Jonas"}, {"color", "green"}})}}});
    EXPECT_EQ(text("race.lobby.waiting"), "Waiting for Mia to start …");
    EXPECT_FALSE(shows("race.lobby.start"));
    expectReadable("lobby-guest");

    // The race runs; the learner leaves it on the race screen and comes back to the lobby.
    room({{"you", "p2"}, {"state", "running"}, {"definition", definitionJson()},
          {"players", QJsonArray{racerJson("p1", {{"name", "Mia"}, {"color", "blue"}, {"finished", true}}),
                                 racerJson("p2", {{"name", "Jonas"}, {"color", "green"}})}}});
    // The race has to be left before appear(), which stands for the return to the lobby; the
    // running race is then offered for resuming.
    lobby->client()->leaveRace();
    lobby->appear();
    EXPECT_TRUE(shows("race.lobby.resume"));
    EXPECT_TRUE(shows("race.lobby.away.p2"));
    expectReadable("lobby-resume");

    // A string stands where definitionJson() would give an object, so the definition cannot be
    // read. The message is built anew from the defaults and does not repeat the running state.
    room({{"you", "p2"}, {"definition", "broken"},
          {"players", QJsonArray{racerJson("p1", {{"name", "Mia"}, {"color", "blue"}}),
                                 racerJson("p2", {{"name", "Jonas"}, {"color", "green"}})}}});
    EXPECT_TRUE(shows("race.lobby.broken"));
    expectReadable("lobby-newer-app");
}

TEST_F(RaceRoomScreens, AFailedLobbyAndTheNoteOfMissingContent)
{
    RaceLobbyModel *lobby = showLobby("ZZZZ");
    ASSERT_TRUE(lobby);
    // serverSends() accepts the handshake first, so the refusal arrives on an open connection and
    // still ends in Failed, not in a reconnection.
    serverSends({{"t", "error"}, {"msg", "not_found"}});
    ASSERT_EQ(lobby->status(), RaceRoomModel::Status::Failed);
    EXPECT_FALSE(shows("race.status.text"));
    expectReadable("lobby-failed");

    // The flag is set on the model directly, without trying to build a race; tapping OK must clear
    // it there again.
    lobby->setNoContent(true);
    ASSERT_TRUE(shows("race.noContent"));
    expectReadable("lobby-no-content");
    screen.tap("race.noContent.ok");
    EXPECT_FALSE(lobby->noContent());
}

TEST_F(RaceRoomScreens, MatchmakingFromSearchingAloneToAFinishedRace)
{
    RaceSearchModel *search = showSearch();
    ASSERT_TRUE(search);
    ASSERT_EQ(sockets.count(), 1) << "the search starts when the screen shows";
    EXPECT_EQ(search->mode(), RaceEntryModel::Mode::Silent);
    // Only the start is compared, leaving open what the footer says after the mode.
    EXPECT_TRUE(text("race.search.footer").startsWith("A2 · Without speaking · "));
    expectReadable("search-connecting");

    serverSends({{"t", "queue"}, {"players", QJsonArray{}}});
    EXPECT_EQ(text("race.status.text"), "Looking for players …");
    expectReadable("search-alone");
    // live() answers pings at each of the 40 virtual seconds, so the search stays connected while
    // it waits long enough for the practice offer.
    live(40);
    EXPECT_TRUE(shows("race.search.solo"));
    expectReadable("search-practice-offer");

    // Other players and a countdown withdraw the practice offer made before.
    serverSends({{"t", "queue"}, {"countdown", 9},
                 {"players", QJsonArray{racerJson("a", {{"name", "Mia"}, {"league", "gold"}, {"country", "AT"}}),
                                        racerJson("b", {{"name", "Jonas"}, {"league", "diamond"}}),
                                        racerJson("c", {{"name", "Aylin"}})}}});
    EXPECT_FALSE(shows("race.search.solo"));
    EXPECT_TRUE(shows("race.search.countdown"));
    expectReadable("search-countdown");

    // A public room without a state or definition takes the search straight to its finished
    // display; no round is driven here.
    room({{"public", true}, {"players", QJsonArray{racerJson("p1"), racerJson("p2")}}});
    EXPECT_EQ(text("race.status.text"), "Race finished");
    EXPECT_TRUE(shows("race.search.again"));
    expectReadable("search-finished");

    // Every new attempt fails too, until the client gives up.
    socket().fail();
    // Each pass moves 9 virtual seconds, 180 steps of 50 ms, for the next attempt to begin, then
    // fails the current socket. The bound of 20 passes, 180 seconds in all, keeps a client that
    // never gives up from hanging the test.
    for (int i = 0; i < 20 && search->status() != RaceRoomModel::Status::Failed; ++i) {
        advance(9.0);
        // The status can turn to Failed during the advance, so it is checked again before another
        // failure is sent.
        if (search->status() != RaceRoomModel::Status::Failed)
            socket().fail();
    }
    ASSERT_EQ(search->status(), RaceRoomModel::Status::Failed);
    expectReadable("search-failed");
}

} // namespace
