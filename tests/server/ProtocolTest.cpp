// The race protocol over real loopback sockets against a server in this process: every message
// type, races of two and six to results and points, reconnection, restart, limits and bad frames.
#include <QJsonArray>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTest>
#include <QTimer>

#include "server/PointsRule.h"
#include "server/RawClient.h"
#include "server/ServerFixture.h"
#include "server/TestClient.h"
#include "support/RaceDefinitionJson.h"

namespace quendal::server::testing {
namespace {

using namespace std::chrono_literals;

// The type, token and build are inserted last, so they win over entries of the same name in extra,
// which is taken by value and leaves the caller's object alone. The fixed build 42 is what a test
// later expects back in the joined message.
QJsonObject hello(const char *type, const QString &token, QJsonObject extra = {})
{
    extra.insert(QStringLiteral("t"), QLatin1String(type));
    extra.insert(QStringLiteral("token"), token);
    extra.insert(QStringLiteral("build"), QStringLiteral("42"));
    return extra;
}

// Five stations, so a progress of 5 with finished set completes the race, and a test can compare
// the whole object with what the server passes on.
const QJsonObject kDefinition = test::appRaceJson(5, "wire-race");

// The helpers wait for the server's answers, so a test goes on from a known state. They append to
// the caller's vector, whose index doubles as the racer's number: index 0 is the host, with the
// token racer-0 unless another prefix is given. Options and limits are set before startServer,
// clients are made after it.
class ProtocolTest : public ServerFixture {
protected:
    std::unique_ptr<TestClient> client()
    {
        auto c = std::make_unique<TestClient>(port);
        EXPECT_TRUE(c->waitOpen());
        return c;
    }

    // A private room of n racers: the host first. Returns the room's code.
    QString room(std::vector<std::unique_ptr<TestClient>> &racers, int n, const QString &prefix = QStringLiteral("racer"))
    {
        racers.push_back(client());
        racers[0]->send(hello("create", prefix + QStringLiteral("-0"), {{"level", "A1"}, {"count", 5}, {"lang", "de"}}));
        const QString code = racers[0]->next(QStringLiteral("room")).value("code").toString();
        for (int i = 1; i < n; ++i) {
            racers.push_back(client());
            racers.back()->send(hello("join", QStringLiteral("%1-%2").arg(prefix).arg(i), {{"code", code}}));
            // Waiting for each answer before the next racer joins keeps the seats in index order;
            // the reconnection test looks up its racer as players[1].
            EXPECT_FALSE(racers.back()->next(QStringLiteral("room")).isEmpty());
        }
        return code;
    }

    // The same, with the host's race started and seen by everyone.
    QString racingRoom(std::vector<std::unique_ptr<TestClient>> &racers, int n)
    {
        const QString code = room(racers, n);
        racers[0]->send({{"t", "newRace"}, {"definition", kDefinition}});
        for (auto &c : racers)
            EXPECT_FALSE(c->next(QStringLiteral("race")).isEmpty());
        return code;
    }
};

TEST_F(ProtocolTest, HealthAnswersOnTheWebSocketPortAndOtherPathsAreNotFound)
{
    startServer();
    auto a = client();
    auto b = client();
    // Neither client has greeted, yet both count as online: the number covers open connections,
    // not seated racers.
    const auto [status, body] = httpGet(port, "/rennen/health");
    EXPECT_EQ(status, "HTTP/1.1 200 OK");
    EXPECT_EQ(QJsonDocument::fromJson(body).object(), (QJsonObject{{"online", 2}}));
    EXPECT_EQ(httpGet(port, "/rennen/other").first, "HTTP/1.1 404 Not Found");
    auto wrongPath = std::make_unique<TestClient>(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
    EXPECT_FALSE(wrongPath->waitOpen(3000));
}

TEST_F(ProtocolTest, EveryRoomMessageTravelsWithTheSendersIdAndNeverAToken)
{
    startServer();
    std::vector<std::unique_ptr<TestClient>> r;
    room(r, 2);
    TestClient &a = *r[0], &b = *r[1];
    EXPECT_EQ(a.next(QStringLiteral("stats")).value("points").toObject(), QJsonObject{});
    // Relies on the room answer being the first message a client receives; its you field is that
    // client's own id.
    const QString idA = a.received[0].value("you").toString();
    const QJsonObject joined = a.next(QStringLiteral("joined")).value("player").toObject();
    const QString idB = joined.value("id").toString();
    EXPECT_EQ(joined.value("build").toString(), "42");

    a.send({{"t", "newRace"}, {"definition", kDefinition}});
    const QJsonObject race = b.next(QStringLiteral("race"));
    EXPECT_EQ(race.value("definition").toObject(), kDefinition);
    EXPECT_EQ(race.value("players").toArray().size(), 2);
    EXPECT_GE(race.value("now").toInteger(), race.value("startedAt").toInteger());

    // What b sends beside what a must hear. The objects are compared whole, so an extra field,
    // such as a token, fails as well as a missing one. The rows run in order within one race: back
    // has to follow leaveRace, and the two arrive under other names, as left and online.
    struct Relay {
        QJsonObject sent;
        QJsonObject expected;
    } relays[] = {
        {{{"t", "advance"}, {"progress", 1}, {"finished", false}, {"mistakes", 0}, {"crosses", 0}},
         {{"t", "advance"}, {"id", idB}, {"progress", 1}, {"finished", false}, {"mistakes", 0}, {"crosses", 0}}},
        {{{"t", "mistake"}, {"cross", false}, {"mistakes", 1}, {"crosses", 0}},
         {{"t", "mistake"}, {"id", idB}, {"cross", false}, {"mistakes", 1}, {"crosses", 0}}},
        {{{"t", "horn"}}, {{"t", "horn"}, {"id", idB}}},
        {{{"t", "emoji"}, {"e", "👍"}}, {{"t", "emoji"}, {"id", idB}, {"e", "👍"}}},
        {{{"t", "leaveRace"}}, {{"t", "left"}, {"id", idB}}},
        {{{"t", "back"}}, {{"t", "online"}, {"id", idB}, {"online", true}}},
    };
    for (const Relay &relay : relays) {
        b.send(relay.sent);
        EXPECT_EQ(a.next(relay.expected.value("t").toString()), relay.expected) << relay.sent.value("t").toString().toStdString();
    }
    EXPECT_EQ(b.next(QStringLiteral("room")).value("state").toString(), "running") << "back answers with the room";

    a.send({{"t", "endRace"}});
    for (TestClient *c : {&a, &b}) {
        EXPECT_FALSE(c->next(QStringLiteral("ended")).isEmpty());
        EXPECT_EQ(c->next(QStringLiteral("results")).value("players").toArray().size(), 2);
        const QJsonObject award = c->next(QStringLiteral("points"));
        EXPECT_EQ(award.value("delta").toInt(), 0) << "nobody finished";
        EXPECT_EQ(award.value("level").toString(), "A1");
        EXPECT_EQ(award.value("league").toString(), "bronze");
    }
    b.send({{"t", "vote"}, {"yes", false}});
    EXPECT_EQ(a.next(QStringLiteral("vote")), (QJsonObject{{"t", "vote"}, {"id", idB}, {"yes", false}}));
    a.send({{"t", "leave"}});
    EXPECT_EQ(b.next(QStringLiteral("left")).value("id").toString(), idA);
    EXPECT_EQ(b.next(QStringLiteral("host")).value("id").toString(), idB);

    // Tokens here start with racer-, the default prefix of room(), so finding it in a received
    // message would mean a token got out.
    for (const TestClient *c : {&a, &b})
        for (const QJsonObject &m : c->received)
            EXPECT_FALSE(QJsonDocument(m).toJson().contains("racer-")) << QJsonDocument(m).toJson().toStdString();
}

TEST_F(ProtocolTest, ErrorsCarryTheirCodeAndKeepTheConnection)
{
    startServer();
    auto c = client();
    c->send(hello("join", QStringLiteral("lost"), {{"code", "QQQQQQ"}}));
    EXPECT_EQ(c->next(QStringLiteral("error")), (QJsonObject{{"t", "error"}, {"msg", "not_found"}}));
    c->send({{"t", "horn"}});
    EXPECT_EQ(c->next(QStringLiteral("error")).value("msg").toString(), "no_room");
    c->send(hello("create", QStringLiteral("lost")));
    EXPECT_FALSE(c->next(QStringLiteral("room")).isEmpty());
}

TEST_F(ProtocolTest, MatchmakingQueuesCountsDownAndAsksOneClientToBuild)
{
    options.timing.queueCountdown = 1s;
    startServer();
    auto a = client();
    auto b = client();
    auto quitter = client();
    // The quitter searches for exactly what a and b will search for. Had cancel left it in the
    // queue, it could be matched with them and get a room, which the last check rules out.
    quitter->send(hello("search", QStringLiteral("q"), {{"level", "B1"}, {"mode", "speaking"}, {"lang", "fa"}}));
    EXPECT_FALSE(quitter->next(QStringLiteral("queue")).isEmpty());
    quitter->send({{"t", "cancel"}});
    EXPECT_FALSE(quitter->next(QStringLiteral("cancelled")).isEmpty());

    for (TestClient *c : {a.get(), b.get()})
        c->send(hello("search", c == a.get() ? QStringLiteral("a") : QStringLiteral("b"),
                      {{"level", "B1"}, {"mode", "speaking"}, {"lang", "fa"}}));
    // A queue message without a countdown reads as 0, and so does a wait that ran out. The loop
    // takes one message after another, waiting 100 ms for each, until one says 1.
    EXPECT_TRUE(QTest::qWaitFor([&] { return b->next(QStringLiteral("queue"), 100).value("countdown").toInt() == 1; }, 5000));
    // The request to build goes to a, whose search was sent first, while b waits in a public room
    // for the race that a makes. The count of 10 was not in the search, so it comes from the
    // server.
    const QJsonObject build = a->next(QStringLiteral("build"));
    EXPECT_EQ(build, (QJsonObject{{"t", "build"}, {"level", "B1"}, {"mode", "speaking"}, {"count", 10}}));
    EXPECT_TRUE(b->next(QStringLiteral("room")).value("public").toBool());
    // The answer may come in a binary frame as well.
    a->sendRaw(QJsonDocument(QJsonObject{{"t", "newRace"}, {"definition", kDefinition}}).toJson(), true);
    EXPECT_EQ(b->next(QStringLiteral("race")).value("definition").toObject(), kDefinition);
    EXPECT_FALSE(quitter->has(QStringLiteral("room")));
}

class RaceToResultsTest : public ProtocolTest, public ::testing::WithParamInterface<int> {};

TEST_P(RaceToResultsTest, RacersDriveToResultsAndTheirPointsAreStored)
{
    startServer();
    const int n = GetParam();
    std::vector<std::unique_ptr<TestClient>> r;
    racingRoom(r, n);
    // Racer i finishes as the (n - i)th; each waits for its own finish to come back, so the
    // server's clock orders them.
    for (int i = n - 1; i >= 0; --i) {
        TestClient &c = *r[std::size_t(i)];
        for (int station = 1; station <= 5; ++station)
            c.send({{"t", "advance"}, {"progress", station}, {"finished", station == 5}, {"mistakes", 0}, {"crosses", 0}});
        const QString id = c.received[0].value("you").toString();
        QJsonObject own;
        // Advances are relayed to everyone, so this client also holds those of earlier finishers
        // and its own stations 1 to 4. They are skipped until its own finish appears; an empty
        // object means the wait ran out, and the check on time then fails.
        while (!(own = c.next(QStringLiteral("advance"))).isEmpty()
               && !(own.value("id").toString() == id && own.value("finished").toBool())) {
        }
        ASSERT_TRUE(own.value("time").isDouble());
        // Finishing times count in milliseconds: the next racer finishes in a later one.
        clock.skip(2ms);
    }
    for (int i = 0; i < n; ++i) {
        TestClient &c = *r[std::size_t(i)];
        const QJsonArray results = c.next(QStringLiteral("results")).value("players").toArray();
        ASSERT_EQ(results.size(), n);
        const QJsonObject award = c.next(QStringLiteral("points"));
        // With six racers, racer 5 finished first and gets place 6 - 5 = 1, and racer 0 gets place
        // 6.
        const int place = n - i;
        EXPECT_EQ(award.value("place").toInt(), place);
        EXPECT_EQ(award.value("delta").toInt(), PointsRule::delta(place, n, true));
        EXPECT_EQ(points->totals(QStringLiteral("racer-%1").arg(i)).at(QStringLiteral("A1")), award.value("total").toInt());
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, RaceToResultsTest, ::testing::Values(2, 6));

TEST_F(ProtocolTest, AClientThatReconnectsInTheMiddleOfARaceGetsItsSeatBack)
{
    startServer();
    std::vector<std::unique_ptr<TestClient>> r;
    const QString code = racingRoom(r, 2);
    const QString idB = r[1]->received[0].value("you").toString();
    r[1]->send({{"t", "advance"}, {"progress", 3}, {"finished", false}});
    ASSERT_FALSE(r[0]->next(QStringLiteral("advance")).isEmpty());
    r[1]->abort();
    EXPECT_EQ(r[0]->next(QStringLiteral("online")), (QJsonObject{{"t", "online"}, {"id", idB}, {"online", false}}));

    auto back = client();
    // The token is what ties the new connection to the old seat: same id, same progress of 3, and
    // the race still running.
    back->send(hello("join", QStringLiteral("racer-1"), {{"code", code}}));
    const QJsonObject seat = back->next(QStringLiteral("room"));
    EXPECT_EQ(seat.value("you").toString(), idB);
    EXPECT_EQ(seat.value("state").toString(), "running");
    EXPECT_EQ(seat.value("players").toArray()[1].toObject().value("progress").toInt(), 3);
    EXPECT_GT(seat.value("startedAt").toInteger(), 0);
    EXPECT_EQ(r[0]->next(QStringLiteral("online")), (QJsonObject{{"t", "online"}, {"id", idB}, {"online", true}}));

    // These go out on two sockets, so which finish is handled first is open; the test checks only
    // that results and points arrive.
    back->send({{"t", "advance"}, {"progress", 5}, {"finished", true}});
    r[0]->send({{"t", "advance"}, {"progress", 5}, {"finished", true}});
    EXPECT_EQ(back->next(QStringLiteral("results")).value("players").toArray().size(), 2);
    EXPECT_FALSE(back->next(QStringLiteral("points")).isEmpty());
}

TEST_F(ProtocolTest, AConnectionWhoseSeatIsTakenByTheSameTokenHearsWhyAndIsClosed)
{
    startServer();
    std::vector<std::unique_ptr<TestClient>> r;
    const QString code = room(r, 2);
    auto again = client();
    again->send(hello("join", QStringLiteral("racer-1"), {{"code", code}}));
    ASSERT_FALSE(again->next(QStringLiteral("room")).isEmpty());
    // The old connection gets the reason as an error before it is closed; 1000 is the code for a
    // normal closure, which a client can tell from the 1008 of a broken limit.
    EXPECT_EQ(r[1]->next(QStringLiteral("error")).value("msg").toString(), "replaced");
    ASSERT_TRUE(r[1]->waitClosed());
    EXPECT_EQ(r[1]->closeCode(), 1000);
    EXPECT_TRUE(again->isOpen());
}

TEST_F(ProtocolTest, PointsSurviveARestartOfTheServer)
{
    startServer();
    {
        // The inner block destroys both clients before the server stops, so the restart begins
        // with no connection left over.
        std::vector<std::unique_ptr<TestClient>> r;
        racingRoom(r, 2);
        r[0]->send({{"t", "advance"}, {"progress", 5}, {"finished", true}});
        // r[1] hears this advance only after the server has handled it, so r[0] is surely first
        // and its total is the 20 points of a winner among two.
        ASSERT_FALSE(r[1]->next(QStringLiteral("advance")).isEmpty());
        r[1]->send({{"t", "advance"}, {"progress", 5}, {"finished", true}});
        ASSERT_EQ(r[0]->next(QStringLiteral("points")).value("total").toInt(), 20);
    }
    stopServer();
    startServer();
    auto again = client();
    again->send(hello("create", QStringLiteral("racer-0"), {{"level", "a1"}}));
    EXPECT_EQ(again->next(QStringLiteral("stats")).value("points").toObject(), (QJsonObject{{"A1", 20}}));
    again->send(hello("reset", QStringLiteral("racer-0")));
    EXPECT_EQ(again->next(QStringLiteral("stats")).value("points").toObject(), QJsonObject{});
    EXPECT_TRUE(points->totals(QStringLiteral("racer-0")).empty());
}

TEST_F(ProtocolTest, FramesOverSixtyFourKibCloseWith1009)
{
    startServer();
    auto fits = client();
    // 60 × 1024 letters plus 21 bytes of JSON around them make 61,461 bytes, under the limit of
    // 65,536. The room that follows shows the connection survived the large frame.
    fits->sendRaw(QByteArray("{\"t\":\"horn\",\"pad\":\"") + QByteArray(60 * 1024, 'x') + "\"}");
    fits->send(hello("create", QStringLiteral("fits")));
    EXPECT_FALSE(fits->next(QStringLiteral("room")).isEmpty());

    auto big = client();
    // 65,536 letters plus the same 21 bytes are just over the limit; 1009 is the standard close
    // code for a message that is too big.
    big->sendRaw(QByteArray("{\"t\":\"horn\",\"pad\":\"") + QByteArray(64 * 1024, 'x') + "\"}");
    ASSERT_TRUE(big->waitClosed());
    EXPECT_EQ(big->closeCode(), 1009);
}

TEST_F(ProtocolTest, TwentyMessagesASecondPassAndAFloodClosesWith1008)
{
    startServer();
    auto c = client();
    c->send(hello("create", QStringLiteral("fast")));
    // Twenty stations let 18 advances pass without reaching the finish. With create and newRace
    // they make exactly 20 messages in one burst.
    c->send({{"t", "newRace"}, {"definition", test::appRaceJson(20, "long")}});
    for (int i = 1; i <= 18; ++i)
        c->send({{"t", "advance"}, {"progress", i}});
    QJsonObject last;
    for (int i = 1; i <= 18; ++i)
        last = c->next(QStringLiteral("advance"));
    EXPECT_EQ(last.value("progress").toInt(), 18);
    for (int i = 0; i < 100; ++i)
        c->send({{"t", "horn"}});
    ASSERT_TRUE(c->waitClosed());
    EXPECT_EQ(c->closeCode(), 1008);
}

TEST_F(ProtocolTest, AnAddressHoldsAtMostItsCapOfConnectionsAndOneThatNeverGreetsIsClosedSoon)
{
    limits.connectionsPerAddress = 3;
    options.timing.greeting = 500ms;
    startServer();
    std::vector<std::unique_ptr<TestClient>> greeted;
    for (int i = 0; i < 3; ++i) {
        greeted.push_back(client());
        greeted.back()->send(hello("create", QStringLiteral("capped-%1").arg(i)));
        ASSERT_FALSE(greeted.back()->next(QStringLiteral("room")).isEmpty());
    }
    TestClient fourth(port);
    EXPECT_FALSE(fourth.waitOpen(2000)) << "over the cap";
    // The cap covers plain HTTP requests from the address as well, even the health path.
    EXPECT_EQ(httpGet(port, "/rennen/health").first, "HTTP/1.1 429 Too Many Requests");

    greeted.pop_back(); // its socket is aborted: a place is free again
    std::unique_ptr<TestClient> silent;
    // The server may notice the closed socket only after a while, so opening is tried again until
    // a place is free. Each try replaces the client of the previous one, which is destroyed and so
    // does not keep a place itself.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        silent = std::make_unique<TestClient>(port);
        return silent->waitOpen(1000);
    }, 10'000));
    ASSERT_TRUE(silent->waitClosed(5000)) << "no greeting within the time";
    EXPECT_EQ(silent->closeCode(), 1008);
    for (const auto &c : greeted)
        EXPECT_TRUE(c->isOpen()) << "greeted connections stay";
}

TEST_F(ProtocolTest, AClientThatDoesNotReadIsDroppedOnceItsUnsentBytesPassTheCap)
{
    limits.maxUnsentBytes = 256 * 1024;
    startServer();
    RawClient deaf(port);
    ASSERT_EQ(deaf.upgrade(), "HTTP/1.1 101 Switching Protocols");
    deaf.sendText(R"({"t":"create","token":"deaf"})");
    QJsonObject room;
    while (room.value("t") != QLatin1String("room")) {
        const QByteArray frame = deaf.readFrame();
        ASSERT_FALSE(frame.isEmpty());
        room = QJsonDocument::fromJson(frame).object();
    }
    // A race whose every room message is large, then the room asked for again and again, unread.
    const QJsonObject definition = test::appRaceJson(100, "large", 320);
    deaf.stopReading();
    deaf.sendText(QJsonDocument(QJsonObject{{"t", "newRace"}, {"definition", definition}}).toJson(QJsonDocument::Compact));
    // A join with the token that already holds the seat is answered with the whole room, including
    // the large definition, so a short message makes the server queue a long one.
    const QByteArray again = QJsonDocument(QJsonObject{{"t", "join"}, {"token", "deaf"}, {"code", room.value("code")}})
                                 .toJson(QJsonDocument::Compact);
    // One message every 70 ms is about 14 a second, within the twenty that pass; otherwise the
    // message limit could close the connection before the unsent bytes do.
    QElapsedTimer pace;
    pace.start();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        if (pace.elapsed() >= 70 && deaf.isConnected()) {
            deaf.sendText(again);
            pace.restart();
        }
        return server->hub().online() == 0;
    }, 30'000)) << "still connected";
}

TEST_F(ProtocolTest, APlainGetOfTheRacePathIs426AndAnOriginOutsideTheListIs403)
{
    options.origins = {QStringLiteral("https://quendal.example")};
    startServer();
    EXPECT_EQ(httpGet(port, "/rennen/ws").first, "HTTP/1.1 426 Upgrade Required");
    // Each origin line carries its own line ending because upgrade puts it into the request as it
    // stands; the empty one leaves the header out.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"Origin: https://elsewhere.example\r\n", "HTTP/1.1 403 Forbidden"},
        {"Origin: https://quendal.example\r\n", "HTTP/1.1 101 Switching Protocols"},
        {"", "HTTP/1.1 101 Switching Protocols"}, // the app sends no origin
    };
    for (const auto &[origin, status] : cases) {
        RawClient raw(port);
        EXPECT_EQ(raw.upgrade(origin), status) << origin.toStdString();
    }
}

TEST_F(ProtocolTest, APingFloodClosesWith1008)
{
    // The test's event loop pings at most about a hundred times a second: the limit comes down.
    limits.readsPerSecond = 30;
    startServer();
    auto c = client();
    c->send(hello("create", QStringLiteral("pinger")));
    ASSERT_FALSE(c->next(QStringLiteral("room")).isEmpty());
    // After the greeting the client sends nothing but pings, so their number alone must break the
    // read limit: control frames count as reads too.
    QTimer flood;
    QObject::connect(&flood, &QTimer::timeout, [&] { c->socket().ping(); });
    flood.start(1);
    ASSERT_TRUE(c->waitClosed(10'000));
    EXPECT_EQ(c->closeCode(), 1008);
}

TEST_F(ProtocolTest, SilentConnectionsAreClosedAndPingingOnesStay)
{
    options.timing.idle = 400ms;
    startServer();
    auto silent = client();
    auto pinging = client();
    int pongs = 0;
    QObject::connect(&pinging->socket(), &QWebSocket::pong, [&] { ++pongs; });
    QTimer pinger;
    QObject::connect(&pinger, &QTimer::timeout, [&] { pinging->socket().ping(); });
    // A ping every 100 ms is well inside the idle time of 400 ms, while the silent client sends
    // nothing. Twelve pongs take over a second, more than two idle times, so the pinging client
    // has outlived the limit.
    pinger.start(100);
    ASSERT_TRUE(silent->waitClosed());
    EXPECT_EQ(silent->closeCode(), 1001);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pongs >= 12; }, 10'000)) << "pings are answered";
    EXPECT_TRUE(pinging->isOpen());
}

TEST_F(ProtocolTest, UnreadableFramesAreDroppedAndTheRoomCarriesOn)
{
    startServer();
    std::vector<std::unique_ptr<TestClient>> r;
    racingRoom(r, 2);
    // One frame for each way of being unreadable: no JSON, no object, no type, a type that is not
    // a string, an unknown type, and bytes that are not UTF-8. The last goes out as a binary
    // frame, because a text frame has to hold valid UTF-8.
    for (const QByteArray &junk : {QByteArray("not json"), QByteArray("[1,2]"), QByteArray("{}"), QByteArray("{\"t\":5}"),
                                   QByteArray("{\"t\":\"warp\",\"speed\":9}"), QByteArray("\xff\xfe{")})
        r[1]->sendRaw(junk, junk.startsWith('\xff'));
    r[1]->send({{"t", "advance"}, {"progress", 2}});
    EXPECT_EQ(r[0]->next(QStringLiteral("advance")).value("progress").toInt(), 2);
    EXPECT_FALSE(r[1]->has(QStringLiteral("error")));
    EXPECT_TRUE(r[1]->isOpen());
}

} // namespace
} // namespace quendal::server::testing
