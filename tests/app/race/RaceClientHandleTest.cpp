// What server messages do to the race client's room state, the buffer for a race game not yet
// attached, and the race start from two server times.
#include "app/foundation/settings/AppSettings.h"
#include "app/race/RaceClientFixture.h"
#include "app/race/RecordingRaceGame.h"
#include "app/race/client/RaceIdentity.h"
#include "app/race/client/RacePointsReset.h"

namespace quendal::testing {
namespace {

using Phase = RaceClient::Status::Phase;

// Feeds server messages to the race client and checks the room state, stored points, log and game
// events they lead to. Most tests call the client's handler directly through handle, with no open
// socket, so a check can follow its message at once. Tests about closing or reopening a connection
// go through the fake sockets of the fixture instead. Messages build on each other within a test:
// room sets up the racers, startRace then makes the race run, and the same later message can have
// another effect before and after that step.
class RaceClientHandle : public RaceClientFixture {
protected:
    void handle(const QJsonObject &json) { client.handle(message(json)); }
    // Fills in only what is missing, so a test names just the fields it is about. The type is set
    // in any case.
    void room(QJsonObject more = {})
    {
        more.insert("t", "room");
        if (!more.contains("code"))
            more.insert("code", "AB12");
        if (!more.contains("you"))
            more.insert("you", "p1");
        handle(more);
    }
    // The reference points into the client's own list, so read it at once and do not keep it
    // across a message that may change the list. A missing racer throws, which fails the test
    // instead of comparing against an empty entry.
    const RacePlayer &racer(const std::string &id)
    {
        for (const RacePlayer &p : client.players())
            if (p.id == id)
                return p;
        throw std::runtime_error("no racer " + id);
    }
    static QJsonObject definition() { return {{"id", "race-1"}, {"level", "A1"}, {"mode", "mixed"}, {"stations", QJsonArray{}}, {"contentVersion", "1"}}; }
    // Both server times are equal, so the race starts at the client's present moment.
    void startRace() { handle({{"t", "race"}, {"definition", definition()}, {"startedAt", 5000}, {"now", 5000}}); }
};

TEST_F(RaceClientHandle, PointsMakeAnAwardAndStoreTheTotal)
{
    // The room's level is what an award falls back on when the points message names none.
    room({{"level", "B1"}});
    handle({{"t", "points"}, {"delta", 12}});
    EXPECT_FALSE(client.award()) << "no total, no award";
    // Only delta and total are given: the league becomes bronze, the place 0 and the level the
    // room's B1.
    handle({{"t", "points"}, {"delta", 12}, {"total", 40}});
    EXPECT_EQ(client.award(), (RaceClient::Award{12, 40, "bronze", 0, "B1"}));
    // A new identity over the same settings shows that the total was written there and not just
    // held by the client.
    EXPECT_EQ(RaceIdentity(env.settings()).storedStats(), (RaceIdentity::Stats{{"B1", 40}}));
    // Values in the message win over the fallbacks, and the A2 total is stored beside B1 without
    // replacing it.
    handle({{"t", "points"}, {"delta", 3}, {"total", 43}, {"league", "silver"}, {"place", 2}, {"level", "A2"}});
    EXPECT_EQ(client.award(), (RaceClient::Award{3, 43, "silver", 2, "A2"}));
    EXPECT_EQ(RaceIdentity(env.settings()).storedStats(), (RaceIdentity::Stats{{"A2", 43}, {"B1", 40}}));
}

TEST_F(RaceClientHandle, StatsAreStoredUnlessTheyAnswerAReset)
{
    handle({{"t", "stats"}, {"points", QJsonObject{{"A1", 7}}}});
    EXPECT_EQ(RaceIdentity(env.settings()).storedStats(), (RaceIdentity::Stats{{"A1", 7}}));
    // Stats that arrive without a reset under way are not taken for its answer.
    EXPECT_FALSE(client.resetDone());

    (void)RacePointsReset::start(QStringLiteral("ws://race.test"), env.settings(), env.time(), env.time(), sockets.factory());
    // The reset opens a socket of its own on the same fakes, so the current socket is now the
    // reset's, and it greets as soon as it opens.
    sockets.socket().accept();
    ASSERT_EQ(sockets.last().types(), QStringList{"reset"});
    sockets.socket().receive(QJsonObject{{"t", "stats"}, {"points", QJsonObject{{"A1", 0}}}});
    EXPECT_EQ(RaceIdentity(env.settings()).storedStats(), (RaceIdentity::Stats{{"A1", 7}})) << "the reset's answer is not stored";
}

TEST_F(RaceClientHandle, ARoomSetsTheRoomAndGreetsWithItsCode)
{
    client.search(QStringLiteral("ws://race.test"), QStringLiteral("A1"), RaceMode::mixed);
    handle({{"t", "queue"}, {"players", QJsonArray{player("w1"), player("w2")}}, {"countdown", 9}});
    // The fake socket was never accepted here: the queue message itself makes the client
    // connected.
    EXPECT_EQ(client.status(), RaceClient::Status::of(Phase::connected));
    EXPECT_EQ(client.waiting().size(), 2u);
    EXPECT_EQ(client.countdown(), 9);
    // Leaves an error behind so that the room below has one to clear.
    handle({{"t", "error"}, {"msg", "full"}});
    ASSERT_TRUE(client.error());

    // This one message ends the search and empties the waiting list, the countdown and the error.
    // It names no state, which counts as the lobby.
    handle({{"t", "room"}, {"code", "XY34"}, {"you", "p2"}, {"host", "p1"}, {"public", true}, {"definition", definition()},
            {"players", QJsonArray{player("p1"), player("p2")}}, {"level", "A1"}, {"mode", "silent"}, {"count", 8}});
    EXPECT_EQ(client.code(), "XY34");
    EXPECT_EQ(client.roomState(), "lobby");
    EXPECT_TRUE(client.isPublic());
    EXPECT_FALSE(client.searching());
    EXPECT_TRUE(client.waiting().empty());
    EXPECT_FALSE(client.countdown());
    EXPECT_FALSE(client.error());
    EXPECT_FALSE(client.isHost());
    EXPECT_EQ(client.count(), 8);
    EXPECT_EQ(client.mode(), "silent");
    // The greeting has turned from a search into a join with the room's code, so a later
    // reconnection returns to this room and does not queue again. Level, mode and language are no
    // longer part of it.
    RaceMessage greeting = *client.hello();
    EXPECT_EQ(greeting.t, "join");
    EXPECT_EQ(greeting.code, "XY34");
    EXPECT_EQ(greeting.token, RaceIdentity(env.settings()).storedToken().toStdString());
    EXPECT_EQ(greeting.build, RaceClient::build().toStdString());
    EXPECT_TRUE(greeting.country.has_value());
    EXPECT_FALSE(greeting.level || greeting.mode || greeting.lang);
    EXPECT_EQ(logLines().last(), "I race: room XY34 as p2, 2 players, lobby");

    // A room without a definition keeps the one held but takes the message's broken flag.
    handle({{"t", "room"}, {"code", "XY34"}, {"you", "p2"}, {"host", "p2"}, {"state", "running"}, {"definition", "broken"}});
    EXPECT_EQ(client.definition()->id, "race-1");
    EXPECT_TRUE(client.definitionBroken());
    EXPECT_TRUE(client.isHost());
    EXPECT_TRUE(client.isRunning());
    EXPECT_FALSE(client.canResume()) << "the learner is not in the list";
}

TEST_F(RaceClientHandle, RacersComeGoAndComeBack)
{
    room({{"players", QJsonArray{player("p1"), player("p2"), player("p3")}}});
    // Of the three messages only the last adds a racer, 3 + 1 = 4: p2 is already there, and the
    // second names nobody.
    handle({{"t", "joined"}, {"player", player("p2", {{"name", "again"}})}});
    handle({{"t", "joined"}});
    handle({{"t", "joined"}, {"player", player("p4")}});
    EXPECT_EQ(client.players().size(), 4u);
    EXPECT_EQ(racer("p2").name, "Racer p2") << "a racer already there is not replaced";
    handle({{"t", "left"}, {"id", "p4"}});
    EXPECT_EQ(client.players().size(), 3u) << "in the lobby a racer who leaves is removed";

    // From here on a racer who leaves keeps the entry, marked as left and offline. The same
    // message removed p4 in the lobby.
    startRace();
    handle({{"t", "left"}, {"id", "p3"}});
    EXPECT_EQ(racer("p3").left, true);
    EXPECT_FALSE(racer("p3").online);
    // Only an explicit online true takes back the left mark. False keeps it, and so does a missing
    // key, although that one still sets the racer online.
    handle({{"t", "online"}, {"id", "p3"}, {"online", false}});
    EXPECT_EQ(racer("p3").left, true);
    handle({{"t", "online"}, {"id", "p3"}});
    EXPECT_TRUE(racer("p3").online);
    EXPECT_EQ(racer("p3").left, true) << "online without the key keeps left";
    handle({{"t", "online"}, {"id", "p3"}, {"online", true}});
    EXPECT_EQ(racer("p3").left, false);
    // An unknown id must pass without a throw or a new entry.
    handle({{"t", "online"}, {"id", "nobody"}});
    handle({{"t", "host"}, {"id", "p1"}});
    EXPECT_TRUE(client.isHost());
    // Resuming needs a running race, a definition and the learner's own entry in the list, and all
    // three hold here.
    EXPECT_TRUE(client.canResume());
    // A host message without an id clears the host and does not keep the old one.
    handle({{"t", "host"}});
    EXPECT_FALSE(client.hostID());
}

TEST_F(RaceClientHandle, ProgressMistakesAndResults)
{
    // p2 starts with a progress and a finish time, so that keeping the one and clearing the other
    // can be told apart from never having had them.
    room({{"players", QJsonArray{player("p1"), player("p2", {{"progress", 2}, {"finish", 3.5}})}}});
    startRace();
    handle({{"t", "advance"}, {"id", "p2"}, {"mistakes", 1}});
    EXPECT_EQ(racer("p2").progress, 2) << "no progress keeps the progress";
    EXPECT_EQ(racer("p2").mistakes, 1);
    handle({{"t", "advance"}, {"id", "p2"}, {"progress", 5}, {"finished", true}});
    EXPECT_TRUE(racer("p2").finished);
    EXPECT_FALSE(racer("p2").finish) << "finished without a time clears the finish";

    // Without totals each message counts one up: two mistakes, of which one is a cross. The third
    // message brings totals, which replace the counts: 5 and 4, not 3 and 2.
    handle({{"t", "mistake"}, {"id", "p1"}});
    handle({{"t", "mistake"}, {"id", "p1"}, {"cross", true}});
    EXPECT_EQ(racer("p1").mistakes, 2);
    EXPECT_EQ(racer("p1").crosses, 1);
    handle({{"t", "mistake"}, {"id", "p1"}, {"cross", true}, {"mistakes", 5}, {"crosses", 4}});
    EXPECT_EQ(racer("p1").mistakes, 5);
    EXPECT_EQ(racer("p1").crosses, 4) << "crosses present wins over cross";

    // The results list keeps both entries as sent, the stranger included, while the room takes
    // over only p2.
    handle({{"t", "results"}, {"players", QJsonArray{player("p2", {{"place", 1}, {"finished", true}}), player("stranger")}}});
    EXPECT_EQ(client.roomState(), "finished");
    EXPECT_EQ(client.players().size(), 2u) << "a racer unknown to the room is not added";
    EXPECT_EQ(racer("p2").place, 1);
    EXPECT_EQ(racer("p1").mistakes, 5) << "a racer without a result keeps the entry";
    EXPECT_EQ(client.results()->size(), 2u);
    // A new race drops the results of the last one.
    startRace();
    EXPECT_FALSE(client.results());
}

TEST_F(RaceClientHandle, ErrorsAreFatalBeforeTheFirstConfirmationOrForNoBuilder)
{
    // The socket is open but no room has been confirmed, so the error ends the attempt. 1000 is
    // the WebSocket code for a normal closure.
    joinRoom();
    sockets.socket().accept();
    sockets.socket().receive(QJsonObject{{"t", "error"}, {"msg", "full"}});
    EXPECT_EQ(client.status(), RaceClient::Status::failedWith(RaceClient::Failure::server("full")));
    EXPECT_EQ(sockets.last().closes, (std::vector<quint16>{1000}));
    EXPECT_TRUE(client.closed());
    advance(30);
    EXPECT_EQ(sockets.count(), 1) << "no reconnection after a fatal error";
    EXPECT_EQ(logLines().last(), "W race: server error full");

    // Reopening makes a second socket, and the room confirmed on it changes how the next error is
    // treated.
    client.reopen();
    sockets.socket().accept();
    confirm();
    sockets.socket().receive(QJsonObject{{"t", "error"}, {"msg", "started"}});
    EXPECT_EQ(client.status(), RaceClient::Status::of(Phase::connected)) << "after a room only no_builder is fatal";
    EXPECT_EQ(client.error(), "started");
    sockets.socket().receive(QJsonObject{{"t", "error"}, {"msg", "no_builder"}});
    EXPECT_EQ(client.status(), RaceClient::Status::failedWith(RaceClient::Failure::server("no_builder")));
    // The last socket is the second one, so its list holds just its own close.
    EXPECT_EQ(sockets.last().closes, (std::vector<quint16>{1000}));

    // A client that never connected. An error without a message gets the code "error".
    RaceClient fresh(env.time(), env.time(), sockets.factory(), env.settings(), storedRaceIdentity(env.settings()));
    fresh.handle(message({{"t", "error"}}));
    EXPECT_EQ(fresh.status().text(), "failed(server(error))");
}

TEST_F(RaceClientHandle, EventsAreBufferedOnlyWhileARaceRunsAndHandedToTheGame)
{
    room();
    handle({{"t", "horn"}, {"id", "p2"}});
    handle({{"t", "results"}});
    EXPECT_EQ(client.pendingEvents().size(), 1u) << "results are buffered in any state, a horn in the lobby is not";

    handle({{"t", "room"}, {"code", "AB12"}, {"you", "p1"}, {"state", "running"}});
    handle({{"t", "advance"}, {"id", "p2"}});
    EXPECT_EQ(client.pendingEvents().size(), 1u) << "running without a definition is not a race";

    startRace();
    // The eight types up to "host" join the results already waiting, 1 + 8 = 9. The four after
    // them add nothing.
    for (const char *t : {"advance", "mistake", "online", "left", "vote", "horn", "emoji", "host", "ended", "horn", "race", "weather"})
        handle({{"t", t}, {"id", "p2"}});
    // "ended" finishes the race before the hand-over: neither it nor the horn after it is kept.
    EXPECT_EQ(client.pendingEvents().size(), 9u);

    RecordingRaceGame game;
    // Attaching a game hands over the buffer in order of arrival and empties it, so attaching the
    // same game again or detaching it replays nothing.
    client.setGame(&game);
    EXPECT_EQ(game.handled, (std::vector<std::string>{"results", "advance", "mistake", "online", "left", "vote", "horn",
                                                      "emoji", "host"}));
    EXPECT_TRUE(client.pendingEvents().empty());
    client.setGame(&game);
    client.setGame(nullptr);
    EXPECT_EQ(game.handled.size(), 9u);

    // With a game attached, a room message reaches it as a sync, and even a type that the buffer
    // does not take is passed straight on.
    client.setGame(&game);
    room({{"players", QJsonArray{player("p1"), player("p2")}}});
    handle({{"t", "weather"}});
    EXPECT_EQ(game.synced, std::vector<std::size_t>{2});
    EXPECT_EQ(game.handled.back(), "weather");
}

TEST_F(RaceClientHandle, TheBufferHoldsAtMostThreeHundred)
{
    room();
    startRace();
    // Ten more than fit, so the buffer must stop at 300.
    for (int i = 0; i < 310; ++i)
        handle({{"t", "horn"}, {"id", "p2"}});
    EXPECT_EQ(client.pendingEvents().size(), 300u);
    {
        // The block ends the game's life without a setGame(nullptr). Attaching it had already
        // emptied the buffer, which is why one more horn gives 1 and not 301.
        RecordingRaceGame game;
        client.setGame(&game);
    }
    EXPECT_EQ(client.game(), nullptr) << "the game is held weakly";
    handle({{"t", "horn"}, {"id", "p2"}});
    EXPECT_EQ(client.pendingEvents().size(), 1u) << "a released game buffers again";
}

TEST_F(RaceClientHandle, TheRaceStartComesFromTwoServerTimes)
{
    // Virtual time stands still unless advanced, so the starts below can be compared exactly.
    const Instant now = env.time().now();
    // 1,002,500 - 1,000,000 = 2,500 ms have passed on the server, so the start lies 2.5 s before
    // the client's own now. Only the difference of the server times counts, so the two clocks need
    // not agree.
    handle({{"t", "race"}, {"startedAt", 1'000'000}, {"now", 1'002'500}});
    EXPECT_EQ(client.raceStart(), now.plusSeconds(-2.5));
    handle({{"t", "race"}, {"startedAt", 1'000'000}, {"now", 999'000}});
    EXPECT_EQ(client.raceStart(), now) << "a server now before the start counts as no time passed";
    // Without a server now, no time counts as passed.
    handle({{"t", "race"}, {"startedAt", 1'000'000}});
    EXPECT_EQ(client.raceStart(), now);
    // A start of 0 means no start and clears the one held from the message before.
    handle({{"t", "race"}, {"startedAt", 0}, {"now", 5}});
    EXPECT_FALSE(client.raceStart());
    handle({{"t", "race"}});
    EXPECT_FALSE(client.raceStart());
}

TEST_F(RaceClientHandle, ABuildRequestAsksTheScreen)
{
    room({{"level", "A2"}, {"mode", "speaking"}});
    std::vector<std::tuple<QString, QString, std::int64_t>> asked;
    // Set before the first build message, as each request is answered by a call at once.
    client.onBuild = [&](const QString &l, const QString &m, std::int64_t c) { asked.emplace_back(l, m, c); };
    // The bare request takes level and mode from the room, and a count of 20 because neither the
    // room nor the request names one. The log shows the request as it came, with ? and 0 for the
    // gaps.
    handle({{"t", "build"}});
    handle({{"t", "build"}, {"level", "B1"}, {"mode", "silent"}, {"count", 7}});
    EXPECT_EQ(asked, (std::vector<std::tuple<QString, QString, std::int64_t>>{{"A2", "speaking", 20}, {"B1", "silent", 7}}));
    EXPECT_TRUE(logLines().contains("I race: build request ? ? 0"));
}

} // namespace
} // namespace quendal::testing
