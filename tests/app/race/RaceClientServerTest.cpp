// The race client against the race server program on loopback: rooms, a race with its events,
// results and points, reconnection into the same room, errors and the points reset.
#include "QuendalPaths.h"
#ifdef QUENDAL_RACE_SERVER

#include <algorithm>

#include <QFuture>
#include <QTest>
#include <gtest/gtest.h>

#include "app/foundation/settings/AppSettings.h"
#include "support/RaceServerProcess.h"
#include "app/race/client/RaceClient.h"
#include "app/race/RecordingRaceGame.h"
#include "app/race/client/RaceIdentity.h"
#include "app/race/client/RacePointsReset.h"
#include "app/race/StoredRaceIdentity.h"
#include "core/race/RaceRequests.h"
#include "support/TempAppEnvironment.h"

namespace quendal::testing {
namespace {

using Phase = RaceClient::Status::Phase;

// Runs race clients against the server program and checks what both sides make of rooms, races,
// errors and points. Each test starts the server itself, as one of them needs its own arguments,
// and then waits for messages to cross with waitFor, which keeps the event loop running. Clients
// from makeClient run on real timers, while tests that must control reconnection build theirs on
// virtual time. The clients of a test share one settings store and thereby one learner's token,
// unless the test changes it in between.
class RaceClientServer : public ::testing::Test {
protected:
    // The token comes from the settings, so a test that wants another learner must store another
    // token before it calls this.
    std::unique_ptr<RaceClient> makeClient()
    {
        return std::make_unique<RaceClient>(scheduler, Clock::system(), makeWebRaceSocket, env.settings(), storedRaceIdentity(env.settings()));
    }
    // Waits up to 10 s of real time and handles Qt events meanwhile. A blocking wait would keep
    // the sockets from delivering anything.
    static bool waitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 10'000); }

    // A valid race of five stations numbered from 1, matching the count of 5 with which the tests
    // create their rooms.
    static RaceDefinition definition()
    {
        RaceDefinition d;
        d.id = "RACE-1";
        d.level = "A1";
        d.contentVersion = "1";
        for (int i = 1; i <= 5; ++i) {
            RaceStation s;
            s.number = i;
            s.prompt = "Hund";
            s.resolution = "der Hund";
            s.level = "A1";
            d.stations.push_back(s);
        }
        return d;
    }

    // Members are destroyed in reverse order: the server, then the timers, then the settings.
    // Clients are locals of the tests and are gone before all three.
    TempAppEnvironment env;
    TimerScheduler scheduler;
    RaceServerProcess server;
};

TEST_F(RaceClientServer, RoomsRacesResultsAndPoints)
{
    ASSERT_TRUE(server.start());
    auto host = makeClient();
    host->create(server.setting(), QStringLiteral("A1"), RaceMode::mixed, 5);
    // The code arrives with the room, so its presence shows that the server has confirmed the
    // creation.
    ASSERT_TRUE(waitFor([&] { return host->code().has_value(); }));
    EXPECT_EQ(host->status(), RaceClient::Status::of(Phase::connected));
    EXPECT_TRUE(host->isHost());
    // The greeting is no longer a create, so a reconnection would return to this room and not open
    // a second one.
    EXPECT_EQ(host->hello()->t, "join");

    // The guest is another learner: its own token.
    env.settings().setValue(QString::fromLatin1(RaceIdentity::kTokenKey), QStringLiteral("GUEST"));
    auto guest = makeClient();
    // The code is typed in lower case here, yet both clients must end up with the same one.
    guest->join(server.setting(), host->code()->toLower());
    // Both lists are awaited because the host learns of the guest by a message of its own, which
    // may arrive later than the guest's room.
    ASSERT_TRUE(waitFor([&] { return guest->players().size() == 2 && host->players().size() == 2; }));
    EXPECT_FALSE(guest->isHost());
    EXPECT_EQ(guest->code(), host->code());

    host->send(RaceRequests::newRace(definition()));
    ASSERT_TRUE(waitFor([&] { return host->isRunning() && guest->isRunning(); }));
    EXPECT_EQ(guest->definition()->stations.size(), 5u);
    ASSERT_TRUE(guest->raceStart());
    // Server and client run on one machine and the race has just begun, so the start must lie
    // close to now. The 2 s leave room for slow runs.
    EXPECT_LE(std::abs(guest->raceStart()->secondsSince(Clock::system().now())), 2.0);
    EXPECT_TRUE(guest->canResume());

    // The guest's race game is not attached yet: its events wait for it.
    host->send(RaceRequests::mistake(true, 1, 1));
    host->send(RaceRequests::advance(1, false, 1, 1));
    // The two events are the mistake and the advance, and they wait in the order sent.
    ASSERT_TRUE(waitFor([&] { return guest->pendingEvents().size() == 2; }));
    RecordingRaceGame game;
    guest->setGame(&game);
    EXPECT_EQ(game.handled, (std::vector<std::string>{"mistake", "advance"}));
    const std::string hostID = host->selfID()->toStdString();
    // Looks the host up anew on each call, as the guest's list changes with the messages, and
    // returns a copy. It relies on the host being in that list.
    const auto hostEntry = [&] {
        return *std::find_if(guest->players().begin(), guest->players().end(), [&](const RacePlayer &p) { return p.id == hostID; });
    };
    // The room state follows each message even while the game's copy of it is still waiting in the
    // buffer.
    EXPECT_EQ(hostEntry().progress, 1);
    EXPECT_EQ(hostEntry().crosses, 1);

    // The server times finishes by its own clock: the guest's finish reaches it first.
    guest->send(RaceRequests::advance(5, true, 0, 0));
    // The clients have separate connections, so sending both finishes at once would leave their
    // order open. Waiting until the host has seen the guest finish makes the guest's first place
    // certain.
    ASSERT_TRUE(waitFor([&] {
        const std::vector<RacePlayer> &seen = host->players();
        return std::any_of(seen.begin(), seen.end(), [&](const RacePlayer &p) { return p.id != hostID && p.finished; });
    }));
    host->send(RaceRequests::advance(5, true, 1, 1));
    ASSERT_TRUE(waitFor([&] { return host->award() && guest->award(); }));
    EXPECT_EQ(guest->roomState(), "finished");
    ASSERT_TRUE(guest->results());
    EXPECT_EQ(guest->results()->size(), 2u);
    EXPECT_EQ(guest->award()->place, 1);
    EXPECT_GT(guest->award()->total, 0);
    EXPECT_EQ(RaceIdentity(env.settings()).storedStats().at("A1"), guest->award()->total);
    // This time the game is attached, so the results reach it directly and not through the buffer.
    EXPECT_NE(std::find(game.handled.begin(), game.handled.end(), "results"), game.handled.end());
    EXPECT_FALSE(guest->canResume());

    guest->leave();
    // The guest may be removed or just marked as left, and both count. The size is tested first,
    // so entry 1 is not read from a list of one.
    ASSERT_TRUE(waitFor([&] { return host->players().size() == 1 || host->players()[1].left == true; }));
}

TEST_F(RaceClientServer, ADroppedClientReconnectsIntoItsRoom)
{
    // The server closes connections that stay silent for a second; the client's pings run in
    // virtual time here, so they never keep it open.
    ASSERT_TRUE(server.start({QStringLiteral("--idle"), QStringLiteral("1")}));
    // This client's pings and reconnection pauses move only when the test advances the time, while
    // the server's idle second passes in real time.
    auto time = env.sharedTime();
    RaceClient client(*time, *time, makeWebRaceSocket, env.settings(), storedRaceIdentity(env.settings()));
    client.create(server.setting(), QStringLiteral("A1"), RaceMode::mixed, 5);
    ASSERT_TRUE(waitFor([&] { return client.code().has_value(); }));
    // Copies, to compare with what the client holds after it has reconnected.
    const QString code = *client.code();
    const QString self = *client.selfID();

    ASSERT_TRUE(waitFor([&] { return client.status() == RaceClient::Status::of(Phase::reconnecting); }));
    // Sent without a connection, the vote stays in the queue until the room is confirmed again.
    client.send(RaceRequests::vote(true));
    EXPECT_EQ(client.queue().size(), 1u);
    // 1.5 s cover the first reconnection pause. Until then the client stays in the reconnecting
    // state, which lets the queue be checked without a race.
    time->advance(std::chrono::milliseconds(1500));
    ASSERT_TRUE(waitFor([&] { return client.status() == RaceClient::Status::of(Phase::connected); }));
    EXPECT_EQ(client.code(), code);
    EXPECT_EQ(client.selfID(), self) << "the greeting rejoined the same seat";
    EXPECT_TRUE(client.queue().empty()) << "flushed after the room";
    // At least one, not exactly one: the idle limit still holds for the new connection, so the
    // server may cut that one too.
    EXPECT_TRUE(env.logLines().filter(QRegularExpression("^W race: dropped \\(QWebSocket \\d+\\)$")).size() >= 1)
        << env.logLines().join('\n').toStdString();
    client.close();
}

TEST_F(RaceClientServer, AConnectionWhoseSeatIsTakenStopsInsteadOfTakingItBack)
{
    // Two apps of one learner (one token) in one room: the later greeting takes the seat. Each
    // app waits in a virtual time of its own, so it reconnects only when the test moves it on.
    ASSERT_TRUE(server.start());
    // Declared before the clients, so that both times outlive them.
    VirtualTime firstTime, secondTime;
    RaceClient first(firstTime, firstTime, makeWebRaceSocket, env.settings(), storedRaceIdentity(env.settings()));
    RaceClient second(secondTime, secondTime, makeWebRaceSocket, env.settings(), storedRaceIdentity(env.settings()));
    const auto replaced = RaceClient::Status::failedWith(RaceClient::Failure::server(QStringLiteral("replaced")));
    const auto connected = RaceClient::Status::of(Phase::connected);
    first.create(server.setting(), QStringLiteral("A1"), RaceMode::mixed, 5);
    ASSERT_TRUE(waitFor([&] { return first.code().has_value(); }));
    second.join(server.setting(), *first.code());
    // The second client's room and the first one's error travel on different connections, so
    // neither may be assumed to come first.
    ASSERT_TRUE(waitFor([&] { return second.code().has_value() && first.error().has_value(); }));
    EXPECT_EQ(second.selfID(), first.selfID()) << "one seat";
    EXPECT_EQ(first.error(), "replaced");
    EXPECT_EQ(first.status(), replaced);
    EXPECT_TRUE(first.closed());
    // A server code without an error kind of its own is carried along in the general one.
    EXPECT_EQ(first.status().failure->appError().kind, AppErrorKind::raceServer(QStringLiteral("replaced")));
    // Past every reconnection pause (under a ping's interval): nothing tries to take it back.
    firstTime.advance(std::chrono::seconds(10));
    EXPECT_EQ(first.status(), replaced);

    // Taking the seat back is the learner's own "try again"; then the other app stops in turn.
    first.retry();
    // The same exchange with the roles swapped: the first is connected again, and now the second
    // has failed. The old error must be gone as well.
    ASSERT_TRUE(waitFor([&] { return first.status() == connected && second.status().isFailed(); }));
    EXPECT_EQ(second.status(), replaced);
    EXPECT_EQ(first.error(), std::nullopt);
    secondTime.advance(std::chrono::seconds(10));
    EXPECT_EQ(second.status(), replaced);
    EXPECT_EQ(first.status(), connected);
    EXPECT_EQ(first.selfID(), second.selfID());
    first.close();
}

TEST_F(RaceClientServer, AnUnknownRoomFailsTheClient)
{
    ASSERT_TRUE(server.start());
    auto client = makeClient();
    // The server has just started and no room was created, so no code can exist.
    client->join(server.setting(), QStringLiteral("ZZZZ"));
    ASSERT_TRUE(waitFor([&] { return client->status().isFailed(); }));
    // Asserted first, as the check below is about a failure that the server reported and not one
    // of the connection.
    ASSERT_EQ(client->status().failure->kind, RaceClient::Failure::Kind::server);
    EXPECT_EQ(client->status().failure->appError().kind, AppErrorKind::raceRoomNotFound());
    EXPECT_TRUE(client->closed());
}

TEST_F(RaceClientServer, GuessedCodesAreAskedToWaitAndTheClientStops)
{
    ASSERT_TRUE(server.start());
    // Five failed joins a second pass (of one address, and of all together); a further one waits.
    std::vector<QString> answers;
    // Ends with the first "slow_down", or after ten answers if it never comes, so the test cannot
    // run on for ever.
    while (answers.size() < 10 && (answers.empty() || answers.back() != QLatin1String("slow_down"))) {
        auto client = makeClient();
        // The number of answers so far is the suffix, so each attempt asks for a different room:
        // ZZZZ0, ZZZZ1 and so on.
        client->join(server.setting(), QStringLiteral("ZZZZ%1").arg(answers.size()));
        ASSERT_TRUE(waitFor([&] { return client->status().isFailed(); }));
        EXPECT_TRUE(client->closed()) << "no reconnection asks again";
        answers.push_back(client->status().failure->code);
        const AppErrorKind kind = client->status().failure->appError().kind;
        EXPECT_EQ(kind, answers.back() == QLatin1String("slow_down") ? AppErrorKind::raceServer(answers.back())
                                                                       : AppErrorKind::raceRoomNotFound());
    }
    // Five refusals and the one told to wait make six. A slow run may span more than a second and
    // let further attempts pass, so more than six is fine too.
    ASSERT_GE(answers.size(), 6u);
    EXPECT_EQ(answers.back(), "slow_down");
    // Everything before the last answer must be a plain "not_found": with six answers, five of
    // them.
    EXPECT_EQ(std::count(answers.begin(), answers.end(), QStringLiteral("not_found")), qsizetype(answers.size() - 1));
}

TEST_F(RaceClientServer, ARaceWithoutStationsOrWithTooManyIsRefusedAndTheRoomStays)
{
    ASSERT_TRUE(server.start());
    auto host = makeClient();
    int refused = 0;
    // The error text is the same in both rounds, so after the first it could not show that the
    // second race was refused. Counting the messages does.
    host->onMessage = [&](const RaceMessage &m) { refused += m.t == "error" && m.msg == "bad_race"; };
    host->create(server.setting(), QStringLiteral("A1"), RaceMode::mixed, 5);
    ASSERT_TRUE(waitFor([&] { return host->code().has_value(); }));
    // 0 and 101 stand for too few and too many stations.
    for (const int stations : {0, 101}) {
        SCOPED_TRACE(stations);
        RaceDefinition bad = definition();
        bad.stations.clear();
        for (int i = 1; i <= stations; ++i) {
            // Copies of a good station with running numbers, so that their count is the only thing
            // wrong with the race.
            bad.stations.push_back(definition().stations.front());
            bad.stations.back().number = i;
        }
        const int before = refused;
        host->send(RaceRequests::newRace(bad));
        ASSERT_TRUE(waitFor([&] { return refused == before + 1; }));
        EXPECT_EQ(host->error(), "bad_race");
        EXPECT_EQ(host->status(), RaceClient::Status::of(Phase::connected)) << "the host may start another race";
        EXPECT_FALSE(host->isRunning());
    }
    // The same room still takes a valid race after two refusals.
    host->send(RaceRequests::newRace(definition()));
    ASSERT_TRUE(waitFor([&] { return host->isRunning(); }));
}

TEST_F(RaceClientServer, ResetDeletesThePointsOnTheServerAndTheDevice)
{
    ASSERT_TRUE(server.start());
    RaceIdentity(env.settings()).storeStats({{"A1", 30}});
    // Kept to show that the reset also gives the device a new token, not just empty points.
    const QString token = RaceIdentity(env.settings()).storedToken();
    // Runs on real timers, as the answer comes from a real server. The second reset below uses
    // virtual time so that its long wait costs nothing.
    QFuture<bool> done = RacePointsReset::start(server.setting(), env.settings(), scheduler, Clock::system(), makeWebRaceSocket);
    ASSERT_TRUE(waitFor([&] { return done.isFinished(); }));
    EXPECT_TRUE(done.result());
    EXPECT_NE(RaceIdentity(env.settings()).storedToken(), token);
    EXPECT_FALSE(env.settings().contains(QString::fromLatin1(RaceIdentity::kStatsKey)));

    // Nobody listens any more: not confirmed, nothing changed (40 checks of 0.2 s in virtual time).
    const QString fresh = RaceIdentity(env.settings()).storedToken();
    QFuture<bool> unreachable = RacePointsReset::start(QStringLiteral("ws://127.0.0.1:1/rennen/ws"), env.settings(), env.time(),
                                                        env.time(), makeWebRaceSocket);
    env.time().advance(std::chrono::seconds(8));
    // Checked without waiting: the checks all run inside the advance, so the future must be
    // finished when it returns.
    ASSERT_TRUE(unreachable.isFinished());
    EXPECT_FALSE(unreachable.result());
    EXPECT_EQ(RaceIdentity(env.settings()).storedToken(), fresh);
}

} // namespace
} // namespace quendal::testing

#endif
