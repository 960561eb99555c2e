// Public matchmaking over a race client on fake sockets in virtual time: when it searches, the
// practice offer after 40 s alone, the races it builds for the server, the race it opens, and
// "Find another race".
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "app/foundation/settings/AppSettings.h"
#include "app/race/client/RaceClient.h"
#include "app/race/screens/RaceSearchModel.h"
#include "tests/app/race/RecordingRaceGame.h"
#include "tests/app/race/screens/RaceRoomFakes.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Plays the server's side of public matchmaking against one RaceSearchModel and checks what the
// learner sees and what goes out on the socket. The fixture opens an A1 silent search, but nothing
// connects until appear. Tests then push queue, room, build and race messages with serverSends and
// move the clock with live. Queue messages drive the waiting list and the practice offer; the room
// message gives the client its own id, without which a race message opens nothing. After a new
// search, socket and sent refer to the newest connection.
class RaceSearch : public ::testing::Test, protected RaceRoomFakes {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(loaded);
        search.setEnvironment(raceEnv.get());
        search.open("A1", RaceEntryModel::Mode::Silent);
    }
    // Shown, and the server has the learner waiting alone.
    void waitingAlone()
    {
        search.appear();
        serverSends({{"t", "queue"}, {"players", QJsonArray{racerJson("me")}}});
    }
    // The public room the search ended in, with the learner p1 in it.
    void publicRoom()
    {
        // The level differs from the A1 that was searched, so a test can tell the room's level
        // from the learner's choice.
        room({{"public", true}, {"level", "B1"}, {"players", QJsonArray{racerJson("p1"), racerJson("p2")}}});
    }

    RaceSearchModel search;
};

TEST_F(RaceSearch, SearchesWhenShownWithAnIdleClientOnly)
{
    EXPECT_EQ(search.entry().id(), "A1-silent");
    EXPECT_EQ(sockets.count(), 0);
    search.appear();
    ASSERT_EQ(sockets.count(), 1);
    socket().accept();
    ASSERT_EQ(sent().types(), QStringList{"search"});
    EXPECT_EQ(sent().message(0).value("level"), "A1");
    EXPECT_EQ(sent().message(0).value("mode"), "silent");
    EXPECT_EQ(search.status(), RaceRoomModel::Status::Connecting);

    // Even an empty queue moves the status on from Connecting; no other player is needed.
    serverSends({{"t", "queue"}, {"players", QJsonArray{}}});
    EXPECT_EQ(search.status(), RaceRoomModel::Status::Searching);
    EXPECT_TRUE(search.showsPlayers()) << "the spinner row while nobody waits";
    // Showing the screen again during a search must not open a second socket.
    search.appear();
    EXPECT_EQ(sockets.count(), 1);

    // Back from an online race: the client is still in its room.
    publicRoom();
    // The client is not idle while it holds a room, so appear leaves the connection alone and the
    // model offers another race instead of searching by itself.
    search.appear();
    EXPECT_EQ(sockets.count(), 1);
    EXPECT_EQ(search.status(), RaceRoomModel::Status::Finished);
    EXPECT_TRUE(search.showsAgain());
    EXPECT_TRUE(LearnerSettings(env.settings(), LearnLanguage::de).wantedLevels().contains("B1")) << "the room's level is fetched";
}

TEST_F(RaceSearch, PracticeRivalsAreOfferedAfterFortySecondsAlone)
{
    waitingAlone();
    // One second short of the limit, then exactly on it: at 39 the offer is hidden, at 40 it
    // shows.
    live(39);
    EXPECT_EQ(search.waited(), 39);
    EXPECT_FALSE(search.showsPractice());
    live(1);
    EXPECT_EQ(search.waited(), 40);
    EXPECT_TRUE(search.showsPractice());

    // Two waiting: no offer; a countdown: no offer either, its seconds instead.
    serverSends({{"t", "queue"}, {"players", QJsonArray{racerJson("me"), racerJson("you", {{"league", "gold"}})}}});
    // The wait already stands at 40 s, so it is the second player that hides the offer, not the
    // clock.
    EXPECT_FALSE(search.showsPractice());
    ASSERT_EQ(search.waiting().size(), 2);
    EXPECT_EQ(search.waiting().value(0).toMap().value("league"), "");
    EXPECT_EQ(search.waiting().value(1).toMap().value("league"), "Gold");
    // Back to one player, which leaves the countdown as the only reason for hiding the offer.
    serverSends({{"t", "queue"}, {"players", QJsonArray{racerJson("me")}}, {"countdown", 12}});
    EXPECT_FALSE(search.showsPractice());
    EXPECT_EQ(search.countdownText(), "Starts in 12 s");

    // The room forms: the clock stops.
    publicRoom();
    // The wait is read here and compared after five more seconds, so the check holds whatever
    // value the clock stopped at.
    const int waited = search.waited();
    live(5);
    EXPECT_EQ(search.waited(), waited);
    EXPECT_EQ(search.countdownText(), "");
}

TEST_F(RaceSearch, TheServersBuildRequestIsAnsweredWithARaceOfAtLeastFiveStations)
{
    struct Case {
        const char *level, *mode;
        int count, stations;
        const char *wantLevel, *wantMode;
    };
    // A count of 3 is raised to 5, while 12 and 6 are kept. The unknown level Z9 falls back to A1
    // and the unknown mode "fast" to mixed, so the server still gets a race.
    const Case cases[] = {
        {"A2", "silent", 3, 5, "A2", "silent"},
        {"A1", "speaking", 12, 12, "A1", "speaking"},
        {"Z9", "fast", 6, 6, "A1", "mixed"},
    };
    search.appear();
    publicRoom();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        serverSends({{"t", "build"}, {"level", c.level}, {"mode", c.mode}, {"count", c.count}});
        const QJsonObject definition = sentDefinition();
        ASSERT_EQ(sent().types().last(), "newRace");
        EXPECT_EQ(definition.value("stations").toArray().size(), c.stations);
        EXPECT_EQ(definition.value("level"), c.wantLevel);
        EXPECT_EQ(definition.value("mode"), c.wantMode);
    }
}

TEST_F(RaceSearch, ABuildRequestWithoutContentIsLoggedAndLeftUnanswered)
{
    search.appear();
    publicRoom();
    contentMissing = true;
    // Counted after the search has gone out, so an equal count later means that the build request
    // itself drew no answer.
    const qsizetype before = sent().sent.size();
    serverSends({{"t", "build"}, {"level", "C1"}, {"mode", "odd"}, {"count", 10}});
    EXPECT_EQ(sent().sent.size(), before);
    // The log line names the level and mode as the server sent them: "odd" appears, not the mixed
    // mode it would fall back to.
    EXPECT_TRUE(env.logLines().filter("cannot build C1/odd – no content").size() == 1) << env.logLines().join("\n").toStdString();
}

TEST_F(RaceSearch, TheRaceOpensOnceWithADefinitionAndTheLearnersId)
{
    search.appear();
    // Spying starts before all three race messages, so a count of 1 also proves that the first two
    // announced nothing.
    QSignalSpy ready(&search, &RaceRoomModel::raceReady);
    // Before the room the client does not know its own id.
    serverSends({{"t", "race"}, {"definition", definitionJson()}});
    EXPECT_FALSE(search.hasRace());
    publicRoom();
    serverSends({{"t", "race"}, {"players", QJsonArray{racerJson("p1")}}});
    EXPECT_FALSE(search.hasRace()) << "no definition";
    serverSends({{"t", "race"}, {"definition", definitionJson()}, {"players", QJsonArray{racerJson("p1")}}});
    ASSERT_TRUE(search.race());
    EXPECT_EQ(ready.count(), 1);
    EXPECT_EQ(search.race()->selfID, "p1");
    EXPECT_EQ(search.race()->players.size(), 1u);
    EXPECT_FALSE(search.showsAgain()) << "the race screen shows";

    // Coming back clears the opened race, so the hasRace check below is about race-2 alone.
    search.appear();
    RecordingRaceGame round;
    // With a game attached to the client, a further definition must not open another race from the
    // search screen.
    search.client()->setGame(&round);
    serverSends({{"t", "race"}, {"definition", definitionJson("race-2")}});
    EXPECT_FALSE(search.hasRace());
    // The round is a local that dies before the fixture's model, so the client must let go of it
    // first.
    search.client()->setGame(nullptr);
}

TEST_F(RaceSearch, PracticeRivalsCancelTheSearchWhichStartsAgainOnTheWayBack)
{
    waitingAlone();
    search.drivePractice();
    EXPECT_EQ(sent().types().last(), "cancel");
    EXPECT_EQ(search.client()->status().phase, RaceClientStatus::Phase::idle);
    ASSERT_TRUE(search.practice());
    EXPECT_FALSE(search.race());
    // Practice and online race exclude each other; the practice length is checked as a range, 5 to
    // 20 stations.
    EXPECT_GE(search.practice()->stations.size(), 5u);
    EXPECT_LE(search.practice()->stations.size(), 20u);

    search.appear();
    EXPECT_FALSE(search.hasRace());
    EXPECT_EQ(sockets.count(), 2) << "searches again at once";
    socket().accept();
    EXPECT_EQ(sent().types(), QStringList{"search"});
}

TEST_F(RaceSearch, PracticeWithoutContentRaisesTheNoteAndStaysCancelled)
{
    contentMissing = true;
    waitingAlone();
    // The cancel comes even when no race can be built: the client ends up idle and the search does
    // not resume by itself.
    search.drivePractice();
    EXPECT_TRUE(search.noContent());
    EXPECT_FALSE(search.hasRace());
    EXPECT_EQ(search.client()->status().phase, RaceClientStatus::Phase::idle);
}

TEST_F(RaceSearch, FindAnotherRaceLeavesTheRoomAndSearchesWithANewClient)
{
    waitingAlone();
    live(10);
    publicRoom();
    RaceClient *old = search.client();
    // Taken before findAnother, because sent refers to the new socket afterwards and the "leave"
    // goes out on the old one. The old client is only compared by address, never used again.
    FakeRaceSocket::Record &oldSocket = sent();
    search.findAnother();
    EXPECT_EQ(oldSocket.types().last(), "leave");
    EXPECT_NE(search.client(), old);
    EXPECT_EQ(search.waited(), 0);
    ASSERT_EQ(sockets.count(), 2);
    socket().accept();
    EXPECT_EQ(sent().types(), QStringList{"search"});
    serverSends({{"t", "queue"}, {"players", QJsonArray{racerJson("me")}}});
    // The clock starts from zero for the new search: 3, not 13.
    live(3);
    EXPECT_EQ(search.waited(), 3);
}

TEST_F(RaceSearch, CancelEndsTheSearchAndClosesTheScreen)
{
    waitingAlone();
    QSignalSpy dismissed(&search, &RaceRoomModel::dismissRequested);
    search.cancel();
    EXPECT_EQ(sent().types().last(), "cancel");
    EXPECT_EQ(dismissed.count(), 1);
}

TEST_F(RaceSearch, TheFooterNamesTheLevelTheModeAndTheServersHostOnly)
{
    using Mode = RaceEntryModel::Mode;
    struct Case {
        const char *level;
        Mode mode;
        QVariant server;
        QString footer;
    };
    // The first address loses its scheme, port and path. The second case has no stored server and
    // shows the built-in host. The third cannot be parsed, so its text is shown unchanged.
    const Case cases[] = {
        {"A2", Mode::Silent, "wss://race.example.org:8443/x/rennen/ws", "A2 · Without speaking · Server: race.example.org"},
        {"B1", Mode::Speaking, {}, "B1 · With speaking · Server: race.quendal.app"},
        {"A1", Mode::Other, "ws://[bad", "A1 · Mixed · Server: ws://[bad"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.footer.toStdString());
        // The settings outlive each case, so a case without a server has to remove the one stored
        // before it.
        c.server.isValid() ? env.settings().setValue("raceServer", c.server) : env.settings().remove("raceServer");
        search.open(c.level, c.mode);
        EXPECT_EQ(search.footer(), c.footer);
    }
    EXPECT_EQ(search.mode(), Mode::Mixed) << "a stored text that names no mode searches the mixed race";
    EXPECT_EQ(search.entry().id(), "A1-mixed");
}

} // namespace
