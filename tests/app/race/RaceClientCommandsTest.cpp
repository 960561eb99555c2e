// The race client's commands and send queue in virtual time on fake sockets.
#include "app/foundation/settings/AppSettings.h"
#include "app/race/RaceClientFixture.h"
#include "app/race/client/RaceIdentity.h"

namespace quendal::testing {
namespace {

using Phase = RaceClient::Status::Phase;

// Checks what the race client sends, queues and forgets, and which flags it derives from the
// server's messages. A test opens a fake socket, accepts the handshake, which makes the client
// send its hello, and then feeds it the server's answer. Only after that answer do commands go out
// directly; before it they wait in the queue or are lost, depending on their type. Time is
// virtual, so a reconnection happens only when a test advances the clock.
class RaceClientCommands : public RaceClientFixture {
protected:
    void connectToRoom(QJsonObject room = {})
    {
        joinRoom();
        sockets.socket().accept();
        confirm(std::move(room));
    }
};

TEST_F(RaceClientCommands, MessagesWaitForTheRoomAcrossAReconnection)
{
    // The drop comes before both sends, so neither can go out. The advance carries progress and is
    // kept; the horn means something only at the moment it is sounded.
    connectToRoom();
    sockets.socket().fail();
    client.send(RaceRequests::advance(2, false, 0, 0));
    client.send(RaceRequests::bare("horn"));
    EXPECT_EQ(client.queue().size(), 1u) << "a horn without a confirmed connection is lost";
    advance(1.5);
    sockets.socket().accept();
    // The open socket has carried the hello alone: the queued advance must not reach the server
    // before the room is confirmed.
    EXPECT_EQ(sockets.last().types(), QStringList{"join"});
    confirm();
    EXPECT_EQ(sockets.last().types(), (QStringList{"join", "advance"}));
    client.send(RaceRequests::bare("horn"));
    EXPECT_EQ(sockets.last().types(), (QStringList{"join", "advance", "horn"})) << "connected: at once";
}

TEST_F(RaceClientCommands, TheQueueHoldsAtMostThreeHundred)
{
    // The handshake is never accepted here, so each send lands in the queue. Of the progress
    // values 0 to 300 the last one finds it full and is refused, which leaves 299 at the back: the
    // oldest entries are kept, not the newest.
    joinRoom();
    for (int i = 0; i < 301; ++i)
        client.send(RaceRequests::advance(i, false, 0, 0));
    ASSERT_EQ(client.queue().size(), 300u);
    EXPECT_EQ(client.queue().back().progress, 299);

    // Confirmed by a "queue" message, which flushes nothing: a failed send finds the queue full.
    sockets.socket().accept();
    sockets.socket().receive(QJsonObject{{"t", "queue"}});
    ASSERT_EQ(client.status(), RaceClient::Status::of(Phase::connected));
    sockets.last().refuseSends = true;
    // A vote would normally be queued again after a failed send. With 300 entries waiting it is
    // dropped, and the back of the queue is still an advance.
    client.send(RaceRequests::vote(true));
    EXPECT_EQ(client.queue().size(), 300u);
    EXPECT_EQ(client.queue().back().t, "advance");

    advance(1.5);
    sockets.socket().accept();
    confirm();
    EXPECT_EQ(sockets.last().sent.size(), 301) << "the hello and the 300";
    EXPECT_TRUE(client.queue().empty());
}

TEST_F(RaceClientCommands, NeverRequeuedTypesAreForgottenWhenTheirSendFails)
{
    connectToRoom();
    sockets.last().refuseSends = true;
    for (const char *t : {"join", "create", "search", "reset", "cancel", "leave", "horn", "emoji"}) {
        // Each failed send drops the connection: confirm the next one first.
        advance(10);
        sockets.socket().accept();
        confirm();
        sockets.last().refuseSends = true;
        // The failed send would put a message of another type back into the queue. These types act
        // on the moment or on the connection itself, so the queue has to stay empty after each.
        client.send(RaceRequests::bare(t));
        EXPECT_TRUE(client.queue().empty()) << t;
    }
    advance(10);
    sockets.socket().accept();
    confirm();
    sockets.last().refuseSends = true;
    // The counterpart: a vote whose send fails the same way is kept for the next connection.
    client.send(RaceRequests::vote(false));
    EXPECT_EQ(client.queue().size(), 1u);
}

TEST_F(RaceClientCommands, SearchCreateAndJoinSetTheirHello)
{
    // The client passes on the level as given, and adds the language and a token from its
    // identity.
    client.search(QStringLiteral("ws://race.test"), QStringLiteral("A2"), RaceMode::speaking);
    EXPECT_TRUE(client.searching());
    EXPECT_EQ(client.searchStarted(), env.time().now());
    sockets.socket().accept();
    QJsonObject hello = sockets.last().message(0);
    EXPECT_EQ(hello.value("t"), "search");
    EXPECT_EQ(hello.value("level"), "A2");
    EXPECT_EQ(hello.value("mode"), "speaking");
    EXPECT_EQ(hello.value("lang"), "de");
    EXPECT_FALSE(hello.value("token").toString().isEmpty());

    client.create(QStringLiteral("ws://race.test"), QStringLiteral("B1"), RaceMode::silent, 12);
    sockets.socket().accept();
    hello = sockets.last().message(0);
    EXPECT_EQ(hello.value("t"), "create");
    EXPECT_EQ(hello.value("count"), 12);
    EXPECT_EQ(sockets.made[0]->closes, (std::vector<quint16>{1001})) << "a new open replaces the socket";

    // The room code is trimmed and put in upper case before it is sent, so " ab12 " goes out as
    // "AB12".
    client.join(QStringLiteral("ws://race.test"), QStringLiteral(" ab12 "));
    sockets.socket().accept();
    EXPECT_EQ(sockets.last().message(0).value("code"), "AB12");
}

TEST_F(RaceClientCommands, TheIdentityItWasMadeWithSpeaksForTheLearner)
{
    // The stored learning language, token and country differ from the client's own: only the
    // client's are sent and its points are filed under its language.
    struct Case {
        LearnLanguage language;
        const char *stored;
        const char *lang;
        std::string statsKey;
    };
    const std::vector<Case> cases{
        {LearnLanguage::de, "fa", "de", "B1"},
        {LearnLanguage::en, "de", "en", "EN-B1"},
        {LearnLanguage::fa, "en", "fa", "FA-B1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lang);
        // Each round stores settings that disagree with the identity handed to the client, so a
        // value read from the settings by mistake shows up in the hello. The stats are removed
        // because the comparison at the end expects exactly one entry, without the total of the
        // round before.
        env.settings().setValue("learnLanguage", c.stored);
        env.settings().setValue("raceToken", "STORED");
        env.settings().setValue("raceCountry", "FR");
        env.settings().remove("raceStats");
        RaceClient own(env.time(), env.time(), sockets.factory(), env.settings(),
                       {QStringLiteral("OWN"), QStringLiteral("AT"), c.language});
        own.search(QStringLiteral("ws://race.test"), QStringLiteral("A2"), RaceMode::speaking);
        sockets.socket().accept();
        QJsonObject hello = sockets.last().message(0);
        EXPECT_EQ(hello.value("lang"), c.lang);
        EXPECT_EQ(hello.value("token"), "OWN");
        EXPECT_EQ(hello.value("country"), "AT");
        own.create(QStringLiteral("ws://race.test"), QStringLiteral("B1"), RaceMode::silent, 12);
        sockets.socket().accept();
        EXPECT_EQ(sockets.last().message(0).value("lang"), c.lang);

        // The greeting after a room, kept for reconnections, and an award.
        own.handle(message({{"t", "room"}, {"code", "AB12"}, {"you", "p1"}, {"level", "B1"}}));
        EXPECT_EQ(own.hello()->token, "OWN");
        EXPECT_EQ(own.hello()->country, "AT");
        // The total of 25 is what gets stored, not the delta of 5. The key is the room's level,
        // with a language prefix for English and Persian but none for German: "EN-B1" and "FA-B1"
        // against plain "B1".
        own.handle(message({{"t", "points"}, {"delta", 5}, {"total", 25}}));
        EXPECT_EQ(RaceIdentity(env.settings()).storedStats(), (RaceIdentity::Stats{{c.statsKey, 25}}));
    }
}

TEST_F(RaceClientCommands, CancelAndLeaveSpeakOnlyOverAConfirmedConnection)
{
    // The queue message confirms the search and the failure then breaks it, so cancel has no
    // connection to speak over. It must still end the search and call off the pending
    // reconnection: after ten seconds there is still one socket, and it has carried the search
    // alone.
    client.search(QStringLiteral("ws://race.test"), QStringLiteral("A1"), RaceMode::mixed);
    sockets.socket().accept();
    sockets.socket().receive(QJsonObject{{"t", "queue"}});
    sockets.socket().fail();
    client.cancel(); // reconnecting
    EXPECT_FALSE(client.searching());
    EXPECT_TRUE(client.closed());
    EXPECT_EQ(client.status(), RaceClient::Status::of(Phase::idle));
    advance(10);
    EXPECT_EQ(sockets.count(), 1);
    EXPECT_EQ(sockets.last().types(), QStringList{"search"});

    // With the connection confirmed, the cancel goes out first and the socket is then closed with
    // 1000, the normal end.
    client.search(QStringLiteral("ws://race.test"), QStringLiteral("A1"), RaceMode::mixed);
    sockets.socket().accept();
    sockets.socket().receive(QJsonObject{{"t", "queue"}});
    client.cancel();
    EXPECT_EQ(sockets.last().types(), (QStringList{"search", "cancel"}));
    EXPECT_EQ(sockets.last().closes, (std::vector<quint16>{1000}));

    connectToRoom();
    client.leave();
    EXPECT_EQ(sockets.last().types(), (QStringList{"join", "leave"}));
    EXPECT_TRUE(client.closed());
}

TEST_F(RaceClientCommands, BackReopensAClosedClientAndQueuesBack)
{
    connectToRoom({{"players", QJsonArray{player("p1")}}});
    client.leave();
    // Leaving has closed the client, so back opens a new socket and puts its message in the queue.
    // As with other queued messages the join goes first, and "back" follows once the room is
    // confirmed.
    client.back();
    // The phase in the log line is the one before reopening, hence idle.
    EXPECT_EQ(logLines().mid(logLines().size() - 2), (QStringList{"I race: back (idle)", "I race: reopen"}));
    EXPECT_EQ(client.queue().size(), 1u);
    sockets.socket().accept();
    EXPECT_EQ(sockets.last().types(), QStringList{"join"});
    confirm();
    EXPECT_EQ(sockets.last().types(), (QStringList{"join", "back"}));
}

TEST_F(RaceClientCommands, LeaveRaceMarksTheLearnerAndTellsTheServer)
{
    connectToRoom({{"players", QJsonArray{player("p1"), player("p2")}}});
    // The learner's own entry is marked at once, without waiting for the server. The other
    // player's flag stays unset, which is not the same as false.
    client.leaveRace();
    EXPECT_EQ(client.players()[0].left, true);
    EXPECT_FALSE(client.players()[1].left.has_value());
    EXPECT_EQ(sockets.last().types().last(), "leaveRace");
    EXPECT_EQ(logLines().last(), "I race: leaveRace (connected)");

    // A client that never opened a connection keeps both requests in its queue instead of losing
    // them.
    RaceClient alone(env.time(), env.time(), sockets.factory(), env.settings(), storedRaceIdentity(env.settings()));
    alone.leaveRace();
    EXPECT_EQ(alone.queue().size(), 1u);
    alone.endRace();
    EXPECT_EQ(alone.queue().back().t, "endRace");
}

TEST_F(RaceClientCommands, DerivedFlags)
{
    // Two missing ids are equal, yet they must not make the learner the host.
    EXPECT_FALSE(client.isHost()) << "neither id set";
    EXPECT_FALSE(client.canResume());
    client.handle(message({{"t", "room"}, {"you", "p1"}, {"host", "p1"}, {"state", "running"},
                           {"definition", QJsonObject{{"id", "r"}, {"level", "A1"}, {"mode", "mixed"}, {"stations", QJsonArray{}}, {"contentVersion", "1"}}},
                           {"players", QJsonArray{player("p1")}}}));
    EXPECT_TRUE(client.isHost());
    EXPECT_TRUE(client.isRunning());
    EXPECT_TRUE(client.canResume());
    // The race itself is still running; the learner's own finish alone ends the way back.
    client.handle(message({{"t", "advance"}, {"id", "p1"}, {"finished", true}, {"time", 30.5}}));
    EXPECT_FALSE(client.canResume()) << "the learner has finished";
}

TEST_F(RaceClientCommands, OnlyALearnerWhoLeftTheRaceItselfMayGoBackToIt)
{
    // The room as the server describes it while a race runs, the learner p1 left or not.
    const auto running = [](const char *race, bool left) {
        const QJsonObject definition{{"id", race}, {"level", "A1"}, {"mode", "mixed"}, {"stations", QJsonArray{}},
                                     {"contentVersion", "1"}};
        return QJsonObject{{"state", "running"}, {"definition", definition},
                           {"players", QJsonArray{player("p1", left ? QJsonObject{{"left", true}} : QJsonObject{}), player("p2")}}};
    };
    // The flag depends on two things: what the server says about the learner, and whether this
    // client itself asked to leave the race. The steps below change one at a time.
    connectToRoom(running("race-1", false));
    EXPECT_TRUE(client.canResume());
    client.leaveRace();
    EXPECT_TRUE(client.canResume()) << "\"back\" takes the learner in again";
    // The server now reports the learner as having left. The client remembers that it left race-1
    // itself, so the way back stays open across the new room message.
    confirm(running("race-1", true));
    EXPECT_TRUE(client.canResume()) << "the room again after a reconnection";

    // The next race: away beyond the server's grace, the learner is out of it with the seat back.
    const QJsonObject next = running("race-2", false);
    // A new race must clear that memory. Otherwise the departure from race-1 would open a way back
    // into race-2, which this client never left itself.
    client.handle(message({{"t", "race"}, {"definition", next["definition"]}, {"players", next["players"]}}));
    EXPECT_TRUE(client.canResume());
    confirm(running("race-2", true));
    EXPECT_TRUE(client.isRunning());
    EXPECT_FALSE(client.canResume());
    // The learner already counts as out, so this call must not be remembered as a departure of
    // their own.
    client.leaveRace();
    EXPECT_FALSE(client.canResume()) << "leaving a race the learner is out of opens no way back";

    // A client greeting the room anew knows only what the server says.
    QJsonObject again = running("race-2", true);
    again.insert("t", "room");
    again.insert("you", "p1");
    // This client has no memory of leaving, so the server's left flag decides alone.
    RaceClient fresh(env.time(), env.time(), sockets.factory(), env.settings(), storedRaceIdentity(env.settings()));
    fresh.handle(message(again));
    EXPECT_TRUE(fresh.isRunning());
    EXPECT_FALSE(fresh.canResume());
}

} // namespace
} // namespace quendal::testing
