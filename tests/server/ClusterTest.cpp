// Several race server programs sharing one Redis: a room with racers on every instance, public
// matchmaking across instances, and a room that outlives the instance that opened it.
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include "server/ClusterFixture.h"
#include "server/PointsRule.h"
#include "server/PointsStore.h"
#include "server/Redis.h"
#include "support/RaceDefinitionJson.h"

namespace quendal::server::testing {
namespace {

QJsonObject greet(const char *type, const QString &token, QJsonObject extra = {})
{
    extra.insert(QStringLiteral("t"), QLatin1String(type));
    extra.insert(QStringLiteral("token"), token);
    return extra;
}

const QJsonObject kRace{{"t", "newRace"}, {"definition", test::appRaceJson(5, "shared")}};

// Drives the racer to the finish and waits until its finish comes back (the server's clock
// orders the finishers).
void finish(TestClient &racer, const QString &id)
{
    for (int station = 1; station <= 5; ++station)
        racer.send({{"t", "advance"}, {"progress", station}, {"finished", station == 5}, {"mistakes", 0}, {"crosses", 0}});
    QJsonObject own;
    while (!(own = racer.next(QStringLiteral("advance"))).isEmpty()
           && !(own.value("id").toString() == id && own.value("finished").toBool())) {
    }
    ASSERT_FALSE(own.isEmpty()) << "no finish for " << id.toStdString();
}

// The points total of the token as any instance tells it.
qint64 storedPoints(quint16 port, const QString &token)
{
    TestClient probe(port);
    if (!probe.waitOpen())
        return -1;
    probe.send(greet("search", token, {{"level", "B2"}}));
    const QJsonObject stats = probe.next(QStringLiteral("stats"));
    probe.send({{"t", "cancel"}});
    return qint64(stats.value("points").toObject().value("A1").toDouble(-1));
}

class ClusterTest : public ClusterFixture {};

TEST_F(ClusterTest, RacersOnThreeInstancesShareARoomToResultsAndPoints)
{
    startInstances(3);
    std::vector<std::unique_ptr<TestClient>> r;
    for (int i = 0; i < 3; ++i) {
        r.push_back(std::make_unique<TestClient>(port(i)));
        ASSERT_TRUE(r.back()->waitOpen());
    }
    r[0]->send(greet("create", QStringLiteral("ra")));
    const QString code = r[0]->next(QStringLiteral("room")).value("code").toString();
    ASSERT_FALSE(code.isEmpty());
    QStringList ids{r[0]->received.front().value("you").toString()};
    for (int i = 1; i < 3; ++i) {
        r[std::size_t(i)]->send(greet("join", QStringLiteral("r%1").arg(QChar('a' + i)), {{"code", code}}));
        const QJsonObject room = r[std::size_t(i)]->next(QStringLiteral("room"));
        ASSERT_EQ(room.value("code").toString(), code) << "instance " << i;
        ASSERT_EQ(room.value("players").toArray().size(), i + 1);
        ids << room.value("you").toString();
    }
    EXPECT_FALSE(r[0]->next(QStringLiteral("joined")).isEmpty());
    EXPECT_FALSE(r[0]->next(QStringLiteral("joined")).isEmpty());
    // Each instance's health counts the learners of all three (those of the others as of their
    // last heartbeat).
    for (int i = 0; i < 3; ++i) {
        QJsonObject health;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            health = QJsonDocument::fromJson(httpGet(port(i), "/rennen/health").second).object();
            return health == QJsonObject{{"online", 3}};
        }, 5000)) << "instance " << i << ": " << QJsonDocument(health).toJson().toStdString();
    }

    r[0]->send(kRace);
    for (auto &c : r)
        ASSERT_FALSE(c->next(QStringLiteral("race")).isEmpty());
    r[2]->send({{"t", "horn"}});
    EXPECT_EQ(r[0]->next(QStringLiteral("horn")).value("id").toString(), ids[2]);
    EXPECT_EQ(r[1]->next(QStringLiteral("horn")).value("id").toString(), ids[2]);

    for (int i = 2; i >= 0; --i)
        finish(*r[std::size_t(i)], ids[i]);
    for (int i = 0; i < 3; ++i) {
        TestClient &c = *r[std::size_t(i)];
        ASSERT_EQ(c.next(QStringLiteral("results")).value("players").toArray().size(), 3);
        const QJsonObject award = c.next(QStringLiteral("points"));
        EXPECT_EQ(award.value("place").toInt(), 3 - i);
        EXPECT_EQ(award.value("delta").toInt(), PointsRule::delta(3 - i, 3, true));
        // Every instance reads the same total: the points live in Redis, once.
        for (int other = 0; other < 3; ++other)
            EXPECT_EQ(storedPoints(port(other), QStringLiteral("r%1").arg(QChar('a' + i))),
                      award.value("total").toInt());
    }
}

TEST_F(ClusterTest, MatchmakingPairsLearnersOnDifferentInstances)
{
    startInstances(2, {QStringLiteral("--countdown"), QStringLiteral("1")});
    TestClient a(port(0)), b(port(1));
    ASSERT_TRUE(a.waitOpen() && b.waitOpen());
    a.send(greet("search", QStringLiteral("learner-a")));
    b.send(greet("search", QStringLiteral("learner-b")));
    const QJsonObject roomA = a.next(QStringLiteral("room")), roomB = b.next(QStringLiteral("room"));
    ASSERT_FALSE(roomA.isEmpty());
    EXPECT_EQ(roomA.value("code"), roomB.value("code"));
    EXPECT_TRUE(roomB.value("public").toBool());
    // The first seated sees the room alone, the second sees both.
    EXPECT_EQ(std::max(roomA.value("players").toArray().size(), roomB.value("players").toArray().size()), 2);

    // Whoever is asked builds the race, and it reaches both.
    TestClient &builder = a.next(QStringLiteral("build"), 3000).isEmpty() ? b : a;
    builder.send(kRace);
    EXPECT_FALSE(a.next(QStringLiteral("race")).isEmpty());
    EXPECT_FALSE(b.next(QStringLiteral("race")).isEmpty());
}

TEST_F(ClusterTest, ARoomOutlivesTheInstanceThatOpenedIt)
{
    startInstances(2);
    auto a = std::make_unique<TestClient>(port(0));
    TestClient b(port(1));
    ASSERT_TRUE(a->waitOpen() && b.waitOpen());
    a->send(greet("create", QStringLiteral("first")));
    const QJsonObject opened = a->next(QStringLiteral("room"));
    const QString code = opened.value("code").toString(), idA = opened.value("you").toString();
    b.send(greet("join", QStringLiteral("second"), {{"code", code}}));
    const QString idB = b.next(QStringLiteral("room")).value("you").toString();
    a->send(kRace);
    ASSERT_FALSE(b.next(QStringLiteral("race")).isEmpty());
    a->send({{"t", "advance"}, {"progress", 2}, {"finished", false}, {"mistakes", 1}, {"crosses", 0}});
    ASSERT_EQ(b.next(QStringLiteral("advance")).value("progress").toInt(), 2);

    // The instance holding the room goes down mid-race; its racer comes back through the other.
    instances[0]->kill();
    ASSERT_TRUE(a->waitClosed());
    a = std::make_unique<TestClient>(port(1));
    ASSERT_TRUE(a->waitOpen());
    a->send(greet("join", QStringLiteral("first"), {{"code", code}}));
    const QJsonObject back = a->next(QStringLiteral("room"), 20'000);
    ASSERT_EQ(back.value("state").toString(), "running");
    EXPECT_EQ(back.value("you").toString(), idA) << "the seat is kept";
    EXPECT_EQ(playerOf(back, idA).value("progress").toInt(), 2);
    EXPECT_EQ(playerOf(back, idA).value("mistakes").toInt(), 1);

    finish(b, idB);
    finish(*a, idA);
    for (TestClient *c : {a.get(), &b})
        ASSERT_EQ(c->next(QStringLiteral("results")).value("players").toArray().size(), 2);
    EXPECT_EQ(b.next(QStringLiteral("points")).value("delta").toInt(), PointsRule::delta(1, 2, true));
    EXPECT_EQ(storedPoints(port(1), QStringLiteral("first")), PointsRule::delta(2, 2, true));
}

// The racer on the surviving instance finishes while nobody knows yet that the room's instance is
// gone: its finish goes to the gone instance's channel, and the race must still end.
TEST_F(ClusterTest, AFinishSentWhileTheRoomsInstanceIsGoneUnnoticedStillCounts)
{
    startInstances(2);
    auto a = std::make_unique<TestClient>(port(0));
    TestClient b(port(1));
    ASSERT_TRUE(a->waitOpen() && b.waitOpen());
    a->send(greet("create", QStringLiteral("owner-side")));
    const QJsonObject opened = a->next(QStringLiteral("room"));
    const QString code = opened.value("code").toString(), idA = opened.value("you").toString();
    b.send(greet("join", QStringLiteral("other-side"), {{"code", code}}));
    const QString idB = b.next(QStringLiteral("room")).value("you").toString();
    a->send(kRace);
    ASSERT_FALSE(b.next(QStringLiteral("race")).isEmpty());
    instances[0]->kill();
    for (int station = 1; station <= 5; ++station)
        b.send({{"t", "advance"}, {"progress", station}, {"finished", station == 5}, {"mistakes", 0}, {"crosses", 0}});

    ASSERT_TRUE(a->waitClosed());
    a = std::make_unique<TestClient>(port(1));
    ASSERT_TRUE(a->waitOpen());
    a->send(greet("join", QStringLiteral("owner-side"), {{"code", code}}));
    ASSERT_EQ(a->next(QStringLiteral("room"), 20'000).value("state").toString(), "running");
    // b's finish, sent again to the instance that took over, counts first (once the race is old
    // enough for a finish).
    QJsonObject otherFinish;
    while (!(otherFinish = a->next(QStringLiteral("advance"), 20'000)).isEmpty()
           && !(otherFinish.value("id").toString() == idB && otherFinish.value("finished").toBool())) {
    }
    ASSERT_FALSE(otherFinish.isEmpty()) << "b's finish never came";
    finish(*a, idA);
    const QJsonObject results = b.next(QStringLiteral("results"), 20'000);
    ASSERT_FALSE(results.isEmpty()) << "the race ends for everyone who finished";
    EXPECT_TRUE(playerOf(results, idB).value("finished").toBool());
    EXPECT_TRUE(playerOf(results, idA).value("finished").toBool());
    EXPECT_EQ(b.next(QStringLiteral("points")).value("delta").toInt(), PointsRule::delta(1, 2, true));
}

TEST_F(ClusterTest, InstancesCarryOnWhenRedisComesBack)
{
    startInstances(2);
    redis.stop();
    ASSERT_TRUE(redis.restart());
    // The first instance makes a room in the new Redis; the second reaches it once both listen
    // again (a greeting sent before may be lost, as with a dropped connection).
    TestClient a(port(0));
    ASSERT_TRUE(a.waitOpen());
    a.send(greet("create", QStringLiteral("after")));
    const QString code = a.next(QStringLiteral("room")).value("code").toString();
    ASSERT_FALSE(code.isEmpty());
    TestClient b(port(1));
    ASSERT_TRUE(b.waitOpen());
    QJsonObject room;
    for (int attempt = 0; attempt < 10 && room.isEmpty(); ++attempt) {
        b.send(greet("join", QStringLiteral("again"), {{"code", code}}));
        room = b.next(QStringLiteral("room"), 1000);
    }
    EXPECT_EQ(room.value("code").toString(), code);
    EXPECT_EQ(room.value("players").toArray().size(), 2);
    EXPECT_EQ(a.next(QStringLiteral("joined")).value("player").toObject().value("id"), room.value("you"))
        << "one room, not a copy taken over while its instance was there";
}

TEST_F(ClusterTest, ASearchThatRedisDoesNotAnswerFailsClearlyAndTheNextOneWaits)
{
    startInstances(1);
    TestClient learner(port(0));
    ASSERT_TRUE(learner.waitOpen());
    redis.pause();
    learner.send(greet("search", QStringLiteral("patient")));
    EXPECT_EQ(learner.next(QStringLiteral("error"), 10'000).value("msg").toString(), "unavailable");
    redis.resume();
    learner.send(greet("search", QStringLiteral("patient")));
    EXPECT_FALSE(learner.next(QStringLiteral("queue"), 10'000).isEmpty());
}

class RedisPointsStoreTest : public ClusterFixture {};

TEST_F(RedisPointsStoreTest, AddsEachAwardOnceAndResetForgetsTotalsAndAwards)
{
    RedisLink redisLink(QStringLiteral("127.0.0.1"), redis.port());
    const auto store = openRedisPointsStore(redisLink);
    EXPECT_EQ(store->add(QStringLiteral("a"), QStringLiteral("A1"), 20, QStringLiteral("ROOMAA:1")), 20);
    EXPECT_EQ(store->add(QStringLiteral("a"), QStringLiteral("A1"), 20, QStringLiteral("ROOMAA:1")), 20)
        << "the same race again adds nothing";
    EXPECT_EQ(store->add(QStringLiteral("a"), QStringLiteral("A1"), 10, QStringLiteral("ROOMAA:2")), 30);
    EXPECT_EQ(store->add(QStringLiteral("a"), QStringLiteral("FA-A1"), 60, QStringLiteral("ROOMAA:2")), 60)
        << "an award is per stats key";
    store->add(QStringLiteral("b"), QStringLiteral("A1"), 10, QStringLiteral("ROOMAA:1"));
    EXPECT_EQ(store->totals(QStringLiteral("a")),
              (PointsStore::Totals{{QStringLiteral("A1"), 30}, {QStringLiteral("FA-A1"), 60}}));
    store->reset(QStringLiteral("a"));
    EXPECT_TRUE(store->totals(QStringLiteral("a")).empty());
    EXPECT_EQ(store->add(QStringLiteral("a"), QStringLiteral("A1"), 20, QStringLiteral("ROOMAA:1")), 20)
        << "after a reset the ledger starts again";
    EXPECT_EQ(store->totals(QStringLiteral("b")).at(QStringLiteral("A1")), 10);

    // The ledger of awards is kept only as long as a takeover needs it, and never grows past its
    // bound: two days after the last award it goes, and past 1,000 awards it starts again.
    const qint64 ttl = redisLink.command({"PTTL", "quendal:awards:b"}).integer;
    EXPECT_GT(ttl, 0);
    EXPECT_LE(ttl, 2 * 86'400'000);
    for (int i = 0; i < 1001; ++i)
        store->add(QStringLiteral("c"), QStringLiteral("A1"), 10, QStringLiteral("RACE:%1").arg(i));
    EXPECT_LE(redisLink.command({"HLEN", "quendal:awards:c"}).integer, 1000);
    EXPECT_EQ(store->totals(QStringLiteral("c")).at(QStringLiteral("A1")), 10'010) << "no points are lost to it";

    // A token of one race's points that never comes back goes after 30 days; more points stay.
    const auto ttlOf = [&](const char *token) {
        return redisLink.command({"PTTL", QByteArray("quendal:points:") + token}).integer;
    };
    EXPECT_GT(ttlOf("b"), 29 * 86'400'000LL) << "10 points";
    EXPECT_LE(ttlOf("b"), 30 * 86'400'000LL);
    EXPECT_EQ(ttlOf("c"), -1) << "10,010 points are kept";
    redisLink.command({"PEXPIRE", "quendal:points:b", "1000"});
    store->totals(QStringLiteral("b")); // seen again
    EXPECT_GT(ttlOf("b"), 29 * 86'400'000LL) << "coming back keeps them another 30 days";

    redis.stop();
    EXPECT_THROW(store->totals(QStringLiteral("b")), PointsStoreError);
}

class RedisLinkTest : public ClusterFixture {};

TEST_F(RedisLinkTest, CommandsAnswerInOrderOnTheEventLoopAndFailClearlyWithoutAnAnswerInTime)
{
    RedisLink link(QStringLiteral("127.0.0.1"), redis.port(), std::chrono::milliseconds(300));
    QObject guard;
    std::vector<RedisResult> results;
    const auto keep = [&](const RedisResult &result) { results.push_back(result); };
    link.send({"SET", "k", "1"}, &guard, keep);
    link.send({"INCR", "k"}, &guard, keep);
    link.send({"HGET", "k", "field"}, &guard, keep); // of the wrong type: an error reply
    EXPECT_TRUE(results.empty()) << "nothing is answered before the event loop runs";
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 3; }, 5000));
    EXPECT_EQ(results[0].reply->string, "OK");
    EXPECT_EQ(results[1].reply->integer, 2);
    ASSERT_FALSE(results[2].ok());
    EXPECT_TRUE(results[2].error.contains("WRONGTYPE")) << results[2].error.toStdString();

    // A Redis that hangs: the command fails once its time is up, and its late answer is dropped.
    redis.pause();
    link.send({"PING"}, &guard, keep);
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 4; }, 5000));
    EXPECT_EQ(results[3].error, "redis: no answer within 300 ms");
    redis.resume();
    link.send({"GET", "k"}, &guard, keep);
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 5; }, 5000));
    EXPECT_EQ(results[4].reply->string, "2");

    // Answers for a guard that is gone run nothing; a Redis that is gone fails what waits.
    {
        QObject gone;
        link.send({"PING"}, &gone, keep);
    }
    redis.stop();
    link.send({"PING"}, &guard, keep);
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 6; }, 5000));
    EXPECT_FALSE(results[5].ok());
    EXPECT_FALSE(results[5].error.isEmpty());
    ASSERT_TRUE(redis.restart());
    link.send({"PING"}, &guard, keep);
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 7; }, 5000));
    EXPECT_EQ(results[6].reply->string, "PONG") << "a new connection once Redis is back";
}

} // namespace
} // namespace quendal::server::testing

namespace quendal::server::testing {
namespace {

qint64 redisInputBytes(quint16 port)
{
    RedisLink link(QStringLiteral("127.0.0.1"), port);
    for (const QByteArray &line : link.command({"INFO", "stats"}).string.split('\n'))
        if (line.startsWith("total_net_input_bytes:"))
            return line.mid(int(sizeof("total_net_input_bytes:")) - 1).trimmed().toLongLong();
    return -1;
}

// A room's race definition goes to Redis once; reactions change nothing to save, a mistake saves
// the small state alone.
TEST_F(ClusterTest, ARacesDefinitionIsSavedOnceAndReactionsDoNotResaveTheRoom)
{
    startInstances(1);
    TestClient a(port(0)), b(port(0));
    ASSERT_TRUE(a.waitOpen() && b.waitOpen());
    a.send(greet("create", QStringLiteral("saver")));
    const QString code = a.next(QStringLiteral("room")).value("code").toString();
    b.send(greet("join", QStringLiteral("watcher"), {{"code", code}}));
    ASSERT_FALSE(b.next(QStringLiteral("room")).isEmpty());
    const QJsonObject large = test::appRaceJson(100, "large", 320);
    a.send({{"t", "newRace"}, {"definition", large}});
    ASSERT_FALSE(b.next(QStringLiteral("race")).isEmpty());
    QTest::qWait(300);
    RedisLink link(QStringLiteral("127.0.0.1"), redis.port());
    const RedisReply race = link.command({"GET", "quendal:room:" + code.toUtf8() + ":race"});
    EXPECT_EQ(QJsonDocument::fromJson(race.string).object().value("stations").toArray().size(), 100);
    const RedisReply state = link.command({"GET", "quendal:room:" + code.toUtf8() + ":state"});
    ASSERT_FALSE(state.isNil());
    EXPECT_LT(state.string.size(), 4096) << "the state without the definition";

    const qint64 before = redisInputBytes(redis.port());
    for (int i = 0; i < 8; ++i) { // within the 20 messages a second that pass
        a.send({{"t", "emoji"}, {"e", "x"}});
        a.send({{"t", "horn"}});
    }
    a.send({{"t", "mistake"}, {"cross", false}});
    ASSERT_FALSE(b.next(QStringLiteral("mistake")).isEmpty());
    QTest::qWait(500);
    // What the instance wrote meanwhile: its heartbeat and one small state, far below one
    // definition (about 45 KB).
    EXPECT_LT(redisInputBytes(redis.port()) - before, 8 * 1024);
}

} // namespace
} // namespace quendal::server::testing
