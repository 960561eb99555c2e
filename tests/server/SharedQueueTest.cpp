// Public matchmaking shared by instances on one Redis: the waiting learners live in Redis, so the
// instance that paired them may die right after without losing or doubling anyone, and a waiting
// learner whose instance died leaves the pool.
#include <map>
#include <optional>
#include <set>

#include <QJsonArray>
#include <QTest>

#include "app/foundation/time/VirtualTime.h"
#include "server/ClusterFixture.h"
#include "server/FakePeer.h"
#include "server/Redis.h"
#include "server/RedisMatchQueue.h"

namespace quendal::server::testing {
namespace {

constexpr char kPool[] = "quendal:queue:de|A1|mixed";

QJsonObject search(const QString &token)
{
    return {{"t", "search"}, {"token", token}};
}

class SharedQueueTest : public ClusterFixture {
protected:
    // The next "queue" message of the client that shows n waiting (the earlier ones are passed).
    static QJsonObject queueOf(TestClient &client, int n, int ms = 10'000)
    {
        QJsonObject queue;
        (void)QTest::qWaitFor([&] {
            while (client.has(QStringLiteral("queue"))) {
                queue = client.next(QStringLiteral("queue"), 0);
                if (queue.value("players").toArray().size() == n)
                    return true;
            }
            return false;
        }, ms);
        return queue.value("players").toArray().size() == n ? queue : QJsonObject{};
    }

    RedisReply redisCommand(const QList<QByteArray> &arguments)
    {
        RedisLink link(QStringLiteral("127.0.0.1"), redis.port());
        return link.command(arguments);
    }
};

TEST_F(SharedQueueTest, ThePairingInstanceDyingRightAfterLosesNobodyAndSeatsNobodyTwice)
{
    // A long countdown: only six waiting make the room, at once.
    startInstances(2, {QStringLiteral("--countdown"), QStringLiteral("60")});
    std::vector<std::unique_ptr<TestClient>> learners;
    for (int i = 0; i < 6; ++i) {
        learners.push_back(std::make_unique<TestClient>(port(i == 0 ? 1 : 0)));
        ASSERT_TRUE(learners.back()->waitOpen());
    }
    // One learner on the second instance waits first; five on the first fill the room.
    learners[0]->send(search(QStringLiteral("s0")));
    ASSERT_FALSE(queueOf(*learners[0], 1).isEmpty());
    for (int i = 1; i < 6; ++i)
        learners[std::size_t(i)]->send(search(QStringLiteral("s%1").arg(i)));
    QString code;
    std::vector<QString> seats;
    for (auto &learner : learners) {
        const QJsonObject room = learner->next(QStringLiteral("room"));
        ASSERT_TRUE(room.value("public").toBool());
        if (code.isEmpty())
            code = room.value("code").toString();
        EXPECT_EQ(room.value("code").toString(), code) << "one room for all six";
        seats.push_back(room.value("you").toString());
    }
    EXPECT_EQ(redisCommand({"ZCARD", kPool}).integer, 0) << "nobody waits on";

    // The instance holding the room (the one that paired them) goes down; the learners of the
    // dead one come back through the survivor, those of the survivor are moved by it.
    const QByteArray owner = redisCommand({"GET", "quendal:room:" + code.toUtf8() + ":owner"}).string;
    ASSERT_FALSE(owner.isEmpty());
    // The owner's count of connections tells which instance it is, once both heartbeats count
    // them all: a count written before the last learners connected reads 1 on either instance.
    QByteArray count;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        std::multiset<QByteArray> counts;
        for (const RedisReply &instance : redisCommand({"SMEMBERS", "quendal:instances"}).elements)
            counts.insert(redisCommand({"GET", "quendal:online:" + instance.string}).string);
        count = redisCommand({"GET", "quendal:online:" + owner}).string;
        return counts == std::multiset<QByteArray>{"1", "5"};
    }, 5000));
    const int dead = count == "5" ? 0 : 1, survivor = 1 - dead;
    instances[std::size_t(dead)]->kill();
    for (std::size_t i = 0; i < learners.size(); ++i) {
        const bool onDead = (i == 0 ? 1 : 0) == dead;
        if (onDead) {
            ASSERT_TRUE(learners[i]->waitClosed());
            learners[i] = std::make_unique<TestClient>(port(survivor));
            ASSERT_TRUE(learners[i]->waitOpen());
            learners[i]->send({{"t", "join"}, {"token", QStringLiteral("s%1").arg(i)}, {"code", code}});
        }
        const QJsonObject back = learners[i]->next(QStringLiteral("room"), 20'000);
        EXPECT_EQ(back.value("code").toString(), code) << "learner " << i;
        EXPECT_EQ(back.value("you").toString(), seats[i]) << "learner " << i << " keeps the seat";
        EXPECT_EQ(back.value("players").toArray().size(), 6) << "learner " << i;
    }
    EXPECT_EQ(redisCommand({"ZCARD", kPool}).integer, 0) << "nobody was put back in the queue";
}

TEST_F(SharedQueueTest, AWaitingLearnerOfAGoneInstanceLeavesThePool)
{
    startInstances(2);
    auto gone = std::make_unique<TestClient>(port(0));
    TestClient stays(port(1));
    ASSERT_TRUE(gone->waitOpen() && stays.waitOpen());
    gone->send(search(QStringLiteral("gone")));
    ASSERT_FALSE(queueOf(*gone, 1).isEmpty());
    instances[0]->kill();

    stays.send(search(QStringLiteral("stays")));
    // It may see the other for as long as the dead instance's lease runs; then it waits alone.
    const QJsonObject alone = queueOf(stays, 1, 15'000);
    ASSERT_FALSE(alone.isEmpty());
    EXPECT_FALSE(alone.contains("countdown"));
    EXPECT_EQ(redisCommand({"ZRANGE", kPool, "0", "-1"}).elements.size(), 1u);
    EXPECT_EQ(redisCommand({"ZRANGE", kPool, "0", "-1"}).elements.at(0).string, "stays");
    EXPECT_FALSE(stays.has(QStringLiteral("room")));
}

TEST_F(SharedQueueTest, ALearnerTakenByAnInstanceThatDiedBeforeItsRoomStoodWaitsAgain)
{
    startInstances(1);
    TestClient learner(port(0));
    ASSERT_TRUE(learner.waitOpen());
    learner.send(search(QStringLiteral("taken")));
    ASSERT_FALSE(queueOf(learner, 1).isEmpty());
    // What a pairing instance leaves behind when it dies between taking the learner and opening
    // its room: the entry gone, the learner marked as matched by an instance that is no more.
    redisCommand({"ZREM", kPool, "taken"});
    redisCommand({"HDEL", QByteArray(kPool) + ":entries", "taken"});
    redisCommand({"SET", "quendal:match:taken", "|gone-instance"});

    EXPECT_TRUE(QTest::qWaitFor([&] { return redisCommand({"ZSCORE", kPool, "taken"}).type != RedisReply::Type::Nil; },
                                10'000))
        << "back in the queue";
    EXPECT_FALSE(learner.has(QStringLiteral("room")));
    EXPECT_FALSE(learner.has(QStringLiteral("error")));
}

TEST_F(SharedQueueTest, ASearchRedisRefusesTellsNoConnectionMadeLaterAtTheGoneOnesAddress)
{
    // One instance's queue in this process, its connections recording what they hear.
    ASSERT_EQ(redisCommand({"SET", "quendal:alive:here", "1"}).string, "OK");
    // Redis refuses the B1 search: its pool's key holds the wrong type.
    ASSERT_EQ(redisCommand({"SET", "quendal:queue:de|B1|mixed", "taken"}).string, "OK");
    VirtualTime time;
    MemoryPointsStore points;
    const RoomContext context{time, points, {}, {}, {}, {}};
    RedisLink link(QStringLiteral("127.0.0.1"), redis.port());
    RedisBatch batch(link);
    std::map<Peer *, quint64> ids;
    RedisMatchQueue::Links links;
    links.idOf = [&](Peer &peer) { return ids.contains(&peer) ? ids.at(&peer) : quint64(0); };
    links.peerOf = [&](quint64 id) {
        for (const auto &[peer, its] : ids)
            if (its == id)
                return peer;
        return static_cast<Peer *>(nullptr);
    };
    links.seatRemote = [](const QString &, quint64) { return static_cast<Peer *>(nullptr); };
    links.notify = [](const QString &, const QString &) {};
    links.rejoin = [](Peer &, const QString &) {};
    RedisMatchQueue queue(link, batch, QStringLiteral("here"), context, [](std::vector<MatchEntry>) { return QString(); },
                          links, std::chrono::minutes(1));

    // A learner searches at B1 and leaves before Redis answers; the next connection, at the same
    // address, searches at A1.
    std::optional<FakePeer> connection;
    connection.emplace();
    ids[&*connection] = 1;
    Greeting first;
    first.token = QStringLiteral("gone");
    first.level = QStringLiteral("B1");
    queue.add(*connection, first, {});
    ASSERT_TRUE(queue.remove(*connection));
    ids.erase(&*connection);
    connection.reset();
    connection.emplace();
    ids[&*connection] = 2;
    Greeting second;
    second.token = QStringLiteral("new");
    queue.add(*connection, second, {});

    EXPECT_TRUE(QTest::qWaitFor([&] { return connection->count(QStringLiteral("queue")) > 0; }, 10'000))
        << "the new learner waits and hears of its pool";
    EXPECT_EQ(connection->count(QStringLiteral("error")), 0) << "the gone learner's failure is not its";
    EXPECT_TRUE(queue.isWaiting(*connection));
}

} // namespace
} // namespace quendal::server::testing
