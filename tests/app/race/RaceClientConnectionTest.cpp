// The race client's connection in virtual time on fake sockets: greeting, reconnection pauses and
// limits, giving up, retry, reopen, close, stale sockets and the ping watch.
#include "app/foundation/settings/RaceServerURL.h"
#include "app/race/RaceClientFixture.h"

#include <QSignalSpy>

namespace quendal::testing {
namespace {

using Phase = RaceClient::Status::Phase;

// Checks how the race client opens, loses and regains its connection. Tests fail a socket, advance
// the virtual clock through the pause and look at the next socket the factory made, along with the
// status, the attempt count and the log. A drop counts as an attempt until the server confirms the
// connection, and having been confirmed once raises the limit from three to ten. The last test
// needs no client: it checks how a failure becomes the error shown to the learner.
class RaceClientConnection : public RaceClientFixture {
protected:
    // Advances in small steps until a new socket is made; the seconds it took.
    double secondsUntilNextSocket()
    {
        // Time moves in quarter seconds, which a double holds exactly, so the sums can be compared
        // with 1.5 or 4.5 by equality. If no socket comes, the loop ends at 60 and the comparison
        // fails instead of hanging.
        const int before = sockets.count();
        double waited = 0;
        while (sockets.count() == before && waited < 60) {
            advance(0.25);
            waited += 0.25;
        }
        return waited;
    }
};

TEST_F(RaceClientConnection, GreetsFirstOnEverySocketOnceItOpens)
{
    // The code arrives in lower case with a space and a tab around it; the hello must carry it as
    // "AB12".
    joinRoom(QStringLiteral(" ab12\t"));
    ASSERT_EQ(sockets.count(), 1);
    EXPECT_EQ(sockets.last().url, QUrl(QStringLiteral("ws://race.test/rennen/ws")));
    EXPECT_EQ(client.status(), RaceClient::Status::of(Phase::connecting));
    EXPECT_TRUE(sockets.last().sent.isEmpty()) << "nothing goes out before the handshake";
    sockets.socket().accept();
    ASSERT_EQ(sockets.last().sent.size(), 1);
    const QJsonObject hello = sockets.last().message(0);
    EXPECT_EQ(hello.value("t"), "join");
    EXPECT_EQ(hello.value("code"), "AB12");
    // A join names no language, unlike a search or a create.
    EXPECT_FALSE(hello.contains("lang"));
    EXPECT_EQ(logLines(), QStringList{"I race: open race.test join"});

    confirm();
    EXPECT_EQ(client.status(), RaceClient::Status::of(Phase::connected));
    sockets.socket().fail();
    EXPECT_EQ(client.status(), RaceClient::Status::of(Phase::reconnecting));
    advance(1.5);
    ASSERT_EQ(sockets.count(), 2);
    // The kept hello is sent again on the new socket, so the client asks for the same room without
    // a new join from outside.
    sockets.socket().accept();
    EXPECT_EQ(sockets.last().types(), QStringList{"join"});
    EXPECT_EQ(sockets.last().message(0).value("code"), "AB12");
}

TEST_F(RaceClientConnection, NeverConfirmedGivesUpAfterThreeDrops)
{
    // No handshake is accepted in this test, so the status stays connecting between drops and
    // never becomes reconnecting.
    joinRoom();
    std::vector<double> pauses;
    for (int i = 0; i < 3; ++i) {
        sockets.socket().fail();
        EXPECT_EQ(client.status(), RaceClient::Status::of(Phase::connecting));
        pauses.push_back(secondsUntilNextSocket());
    }
    // Each pause is 1.5 seconds longer than the last, one step per drop in a row.
    EXPECT_EQ(pauses, (std::vector<double>{1.5, 3.0, 4.5}));
    // The fourth failure finds the three attempts used up. That makes four sockets, the first and
    // three reconnections, and four drop lines in the log although the final line speaks of three
    // attempts.
    sockets.socket().fail();
    EXPECT_EQ(client.status(), RaceClient::Status::failedWith(RaceClient::Failure::of(RaceClient::Failure::Kind::unreachable)));
    advance(60);
    EXPECT_EQ(sockets.count(), 4) << "no reconnection after giving up";
    EXPECT_EQ(logLines().last(), "E race: gave up after 3 attempts (unreachable)");
    EXPECT_EQ(logLines().filter("W race: dropped (NSPOSIXErrorDomain 57)").size(), 4);
}

TEST_F(RaceClientConnection, ConfirmedGivesUpAfterTenDropsAndARoomStartsTheCountAgain)
{
    joinRoom();
    sockets.socket().accept();
    confirm();
    // Two drops, then the server confirms again: the count starts over.
    for (int i = 0; i < 2; ++i) {
        sockets.socket().fail();
        secondsUntilNextSocket();
    }
    sockets.socket().accept();
    confirm();
    // Without this reset the two earlier drops would count towards the ten, and the pauses below
    // would begin at 4.5 instead of 1.5.
    EXPECT_EQ(client.attempts(), 0);

    std::vector<double> pauses;
    for (int i = 0; i < 10; ++i) {
        sockets.socket().fail();
        EXPECT_EQ(client.status(), RaceClient::Status::of(Phase::reconnecting));
        pauses.push_back(secondsUntilNextSocket());
    }
    // The pause grows by 1.5 seconds per attempt up to a cap of 8: the fifth is 7.5, and the sixth
    // would be 9 but is cut to 8.
    EXPECT_EQ(pauses, (std::vector<double>{1.5, 3.0, 4.5, 6.0, 7.5, 8, 8, 8, 8, 8}));
    sockets.socket().fail();
    // A client that was confirmed before fails as lost, not as unreachable.
    EXPECT_EQ(client.status(), RaceClient::Status::failedWith(RaceClient::Failure::of(RaceClient::Failure::Kind::lost)));
    EXPECT_EQ(client.status().text(), "failed(lost)");
    EXPECT_EQ(logLines().last(), "E race: gave up after 10 attempts (lost)");

    // Try again: reconnecting at once with the limit of a confirmed client, the error cleared.
    client.retry();
    EXPECT_EQ(client.status(), RaceClient::Status::of(Phase::reconnecting));
    EXPECT_EQ(client.attempts(), 0);
    EXPECT_EQ(logLines().last(), "I race: retry after failed(lost)");
    // One socket from the join, two from the first drops, ten from the counted ones and one from
    // the retry, which does not wait for a pause.
    EXPECT_EQ(sockets.count(), 14);
}

// A search hears a queue update every few seconds: only the first after a (re)connection confirms
// it; the ones that follow leave the count of drops and the connection's history alone.
TEST_F(RaceClientConnection, QueueUpdatesOnAConfirmedConnectionConfirmNothingNew)
{
    client.search(QStringLiteral("ws://race.test"), QStringLiteral("A1"), RaceMode::mixed);
    sockets.socket().accept();
    EXPECT_FALSE(client.everConnected());
    // The spy starts after the handshake, so it counts only the change that the first queue
    // message brings.
    QSignalSpy status(&client, &RaceClient::statusChanged);
    sockets.socket().receive(QJsonObject{{"t", "queue"}});
    EXPECT_EQ(client.status(), RaceClient::Status::of(Phase::connected));
    EXPECT_TRUE(client.everConnected());
    EXPECT_EQ(status.count(), 1);
    // The countdown runs 5, 4, 3. None of these updates may report a status change, or listeners
    // would react to each one.
    for (int i = 0; i < 3; ++i)
        sockets.socket().receive(QJsonObject{{"t", "queue"}, {"countdown", 5 - i}});
    EXPECT_EQ(status.count(), 1) << "no status change for an update";

    // Dropped twice, then confirmed by the queue again: the count starts over once.
    for (int i = 0; i < 2; ++i) {
        sockets.socket().fail();
        secondsUntilNextSocket();
    }
    // The reconnected sockets were never confirmed, so both drops still count, until the queue
    // message below clears them.
    EXPECT_EQ(client.attempts(), 2);
    sockets.socket().accept();
    sockets.socket().receive(QJsonObject{{"t", "queue"}});
    EXPECT_EQ(client.attempts(), 0);
    EXPECT_EQ(client.status(), RaceClient::Status::of(Phase::connected));
}

TEST_F(RaceClientConnection, ADroppedSocketIsClosedAndItsLateFramesAndErrorsAreIgnored)
{
    joinRoom();
    sockets.socket().accept();
    confirm({{"players", QJsonArray{player("p1")}}});
    // The reference stays valid when the next socket is made: the list holds shared pointers, so
    // its growth moves the pointers and not the records.
    auto &old = sockets.last();
    // This pointer turns null once the socket is deleted, so the test can tell whether the old one
    // still exists.
    QPointer<FakeRaceSocket> oldSocket = old.socket;
    oldSocket->fail();
    EXPECT_EQ(old.closes, (std::vector<quint16>{1001}));
    advance(1.5);
    ASSERT_EQ(sockets.count(), 2);

    ASSERT_TRUE(oldSocket) << "deleted later, on the event loop";
    oldSocket->receive(QJsonObject{{"t", "joined"}, {"player", player("ghost")}});
    oldSocket->fail();
    EXPECT_EQ(client.players().size(), 1u) << "a frame of a dropped socket changes nothing";
    // Had the late error been taken for one of the current connection, the count would be 2 and
    // the new socket would have been closed as well.
    EXPECT_EQ(client.attempts(), 1) << "an error of a dropped socket drops nothing";
    EXPECT_EQ(sockets.made[1]->closes, std::vector<quint16>{});
}

TEST_F(RaceClientConnection, AServerThatStopsAnsweringPingsIsDropped)
{
    joinRoom();
    sockets.socket().accept();
    confirm();
    // The client pings every 20 seconds, and at each ping time it first needs the answer to the
    // one before. The first ping is answered, so the second goes out; that one is not, so the
    // third round drops the connection.
    advance(20);
    EXPECT_EQ(sockets.last().pings, 1);
    sockets.socket().answerPong();
    advance(20);
    EXPECT_EQ(sockets.last().pings, 2);
    EXPECT_EQ(client.status(), RaceClient::Status::of(Phase::connected)) << "answered pings keep the connection";

    advance(20); // the second ping went unanswered
    EXPECT_EQ(client.status(), RaceClient::Status::of(Phase::reconnecting));
    EXPECT_EQ(sockets.made[0]->closes, (std::vector<quint16>{1001}));
    EXPECT_TRUE(logLines().contains("W race: dropped (ping no pong)"));
    advance(1.5);
    EXPECT_EQ(sockets.count(), 2);
}

TEST_F(RaceClientConnection, CloseCancelsAPendingReconnection)
{
    // The failure leaves a reconnection due in 1.5 seconds. The 30 seconds after the close would
    // set it off if it were still pending.
    joinRoom();
    sockets.socket().fail();
    client.close();
    EXPECT_EQ(client.status(), RaceClient::Status::of(Phase::idle));
    advance(30);
    EXPECT_EQ(sockets.count(), 1);

    // A closed client's connection ends with 1000.
    client.reopen();
    // Reopening makes its socket at once, without a reconnection pause.
    ASSERT_EQ(sockets.count(), 2);
    EXPECT_EQ(logLines().last(), "I race: reopen");
    client.close();
    EXPECT_EQ(sockets.last().closes, (std::vector<quint16>{1000}));
}

TEST_F(RaceClientConnection, RetryAndReopenActOnlyWhenTheyShould)
{
    // A retry acts only after a failure and a reopen only after a close. The calls below go
    // through the other states, where either would put a second connection beside the first.
    client.retry();
    client.reopen();
    EXPECT_EQ(sockets.count(), 0) << "idle, never opened";
    joinRoom();
    client.retry(); // connecting
    client.reopen(); // not closed
    sockets.socket().accept();
    confirm();
    client.retry(); // connected
    sockets.socket().fail();
    client.retry(); // reconnecting
    // The clock was not advanced after the drop, so a second socket could only come from one of
    // the calls above.
    EXPECT_EQ(sockets.count(), 1);
    EXPECT_EQ(logLines().filter("retry").size(), 0);
}

TEST_F(RaceClientConnection, AnUnusableServerSettingFailsAtOnce)
{
    // The space in the host makes the address unusable. The client fails before it asks the
    // factory for a socket, so there is no attempt, no pause and no log line.
    client.join(QStringLiteral("ws://exa mple"), QStringLiteral("AB12"));
    EXPECT_EQ(client.status(), RaceClient::Status::failedWith(RaceClient::Failure::of(RaceClient::Failure::Kind::badServer)));
    EXPECT_EQ(sockets.count(), 0);
    EXPECT_EQ(client.hello()->t, "join") << "the hello is set all the same";
    EXPECT_TRUE(logLines().isEmpty());

    // Without a server setting the client uses the built-in endpoint, and the earlier failure does
    // not stop the new join.
    client.join(QString(), QStringLiteral("AB12"));
    ASSERT_EQ(sockets.count(), 1);
    EXPECT_EQ(sockets.last().url, QUrl(QString::fromLatin1(kBuiltInRaceEndpoint)));
}

TEST_F(RaceClientConnection, UnreadableFramesChangeNothingButUnknownTypesArePassedOn)
{
    joinRoom();
    sockets.socket().accept();
    confirm({{"players", QJsonArray{player("p1")}}});
    std::vector<std::string> seen;
    // The callback is set after the room was confirmed, so it sees only the three frames below.
    client.onMessage = [&](const RaceMessage &m) { seen.push_back(m.t); };
    // The type is known but the id is a number instead of text, so the whole frame is discarded
    // and noted under its type. The next one is no JSON and has no type to name, so it is noted as
    // "?".
    sockets.socket().receive(QByteArray(R"({"t":"joined","player":{"id":7}})"));
    sockets.socket().receive(QByteArray("not json"));
    // An unknown type is still a readable message: it reaches the callback without changing the
    // client's own state.
    sockets.socket().receive(QJsonObject{{"t", "weather"}, {"sun", true}});
    EXPECT_EQ(seen, std::vector<std::string>{"weather"});
    EXPECT_EQ(client.players().size(), 1u);
    EXPECT_EQ(client.loggedUnreadable(), (std::set<std::string>{"joined", "?"}));
    EXPECT_EQ(client.status(), RaceClient::Status::of(Phase::connected));
}

TEST_F(RaceClientConnection, FailedSendsAreRequeuedUnlessNeverRequeued)
{
    joinRoom();
    sockets.socket().accept();
    confirm();
    sockets.last().refuseSends = true;
    // The refused send counts as a drop, and the message goes back into the queue instead of being
    // lost.
    client.send(RaceRequests::advance(3, false, 0, 0));
    EXPECT_EQ(client.status(), RaceClient::Status::of(Phase::reconnecting));
    ASSERT_EQ(client.queue().size(), 1u);
    EXPECT_EQ(client.queue()[0].t, "advance");
    EXPECT_TRUE(logLines().contains("W race: dropped (send advance RaceSocket closed)"));

    // A hello that cannot go out is not queued; the queued advance waits for the room.
    advance(1.5);
    // The refusal has to be set before the handshake ends, because the hello goes out as soon as
    // the socket opens.
    sockets.last().refuseSends = true;
    sockets.socket().accept();
    EXPECT_EQ(client.queue().size(), 1u);
    // The failed hello was the second drop in a row without a confirmation, so the pause is now 3
    // seconds and not 1.5.
    advance(3);
    sockets.socket().accept();
    confirm();
    EXPECT_EQ(sockets.last().types(), (QStringList{"join", "advance"}));
    EXPECT_TRUE(client.queue().empty());
}

TEST(RaceClientFailure, BecomesTheErrorCardsError)
{
    using F = RaceClient::Failure;
    using K = AppErrorKind;
    // Several failures may share one kind: a bad server setting and an unreachable server differ
    // only in the debug text, and two server codes both mean that the room was not found. A server
    // code without a kind of its own is carried along unchanged, in the kind and as debug text.
    const std::vector<std::tuple<F, K, std::optional<QString>>> table{
        {F::of(F::Kind::badServer), K::serverUnreachable(), "badServer"},
        {F::of(F::Kind::unreachable), K::serverUnreachable(), "unreachable"},
        {F::of(F::Kind::lost), K::raceConnectionLost(), std::nullopt},
        {F::server("not_found"), K::raceRoomNotFound(), std::nullopt},
        {F::server("no_room"), K::raceRoomNotFound(), std::nullopt},
        {F::server("full"), K::raceRoomFull(), std::nullopt},
        {F::server("started"), K::raceAlreadyStarted(), std::nullopt},
        {F::server("no_builder"), K::raceNoStations(), std::nullopt},
        {F::server("error"), K::raceServer("error"), "error"},
        {F::server("slow_down"), K::raceServer("slow_down"), "slow_down"},
        {F::server("replaced"), K::raceServer("replaced"), "replaced"},
        {F::server("bad_race"), K::raceServer("bad_race"), "bad_race"},
        {F::server("<b>bad</b>"), K::raceServer("<b>bad</b>"), "<b>bad</b>"},
    };
    for (const auto &[failure, kind, debug] : table) {
        const AppError e = failure.appError();
        EXPECT_EQ(e.area, ErrorArea::race) << failure.text().toStdString();
        EXPECT_EQ(e.kind, kind) << failure.text().toStdString();
        EXPECT_EQ(e.debug, debug) << failure.text().toStdString();
        EXPECT_FALSE(e.quiet);
    }
    // Each conversion makes a new id, so the same failure happening twice gives two distinct
    // errors.
    EXPECT_NE(F::of(F::Kind::lost).appError().id, F::of(F::Kind::lost).appError().id);
}

} // namespace
} // namespace quendal::testing
