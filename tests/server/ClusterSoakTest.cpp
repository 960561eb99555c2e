// Many clients for a bounded time against three instances sharing one Redis, one of them killed
// a third of the way in: public matchmaking, races, rematches, random drops, and the racers of the
// killed instance coming back through the others. Afterwards the points ledger holds: every
// total is the sum of its awards, each race awarded once, and every award a learner was told is
// in it. Runs as its own CTest test (label soak).
#include <map>
#include <memory>
#include <random>

#include "server/ClusterFixture.h"
#include "server/Redis.h"
#include "server/SoakBot.h"

namespace quendal::server::testing {
namespace {

constexpr int kClients = 300;

class ClusterSoak : public ClusterFixture {};

TEST_F(ClusterSoak, ThreeHundredClientsAndAKilledInstanceKeepThePointsLedger)
{
    startInstances(3, {QStringLiteral("--countdown"), QStringLiteral("1")});
    std::vector<quint16> ports{port(0), port(1), port(2)};
    std::mt19937 random(2027);
    std::vector<std::unique_ptr<SoakBot>> bots;
    for (int i = 0; i < kClients; ++i)
        bots.push_back(std::make_unique<SoakBot>(i, ports, random));
    const int seconds = soakSeconds(40);
    bool killed = false;
    driveBots(bots, seconds, [&](qint64 elapsed) {
        if (killed || elapsed < seconds * 1000 / 3)
            return;
        killed = true;
        instances[0]->kill();
        std::erase(ports, port(0));
        std::printf("soak: instance on port %u killed\n", unsigned(port(0)));
    });
    std::printf("soak: %d results received\n", resultsSeen(bots));
    EXPECT_GT(resultsSeen(bots), 20);

    RedisLink redis(QStringLiteral("127.0.0.1"), this->redis.port());
    int told = 0;
    for (const auto &bot : bots) {
        const QByteArray awards = "quendal:awards:" + bot->token().toUtf8();
        for (const SoakBot::Award &award : bot->awards) {
            ++told;
            const RedisReply stored = redis.command({"HGET", awards, (award.statsKey + '|' + award.race).toUtf8()});
            EXPECT_EQ(stored.string.toLongLong(), award.delta)
                << bot->token().toStdString() << " was told of " << award.race.toStdString();
        }
    }
    EXPECT_GT(told, 20);

    int tokens = 0;
    for (const RedisReply &key : redis.command({"KEYS", "quendal:points:*"}).elements) {
        ++tokens;
        const QByteArray token = key.string.mid(int(sizeof("quendal:points:")) - 1);
        const RedisReply totals = redis.command({"HGETALL", key.string});
        const RedisReply awards = redis.command({"HGETALL", "quendal:awards:" + token});
        std::map<QByteArray, qint64> sums;
        for (std::size_t i = 0; i + 1 < awards.elements.size(); i += 2)
            sums[awards.elements[i].string.split('|').first()] += awards.elements[i + 1].string.toLongLong();
        for (std::size_t i = 0; i + 1 < totals.elements.size(); i += 2)
            EXPECT_EQ(totals.elements[i + 1].string.toLongLong(), sums[totals.elements[i].string])
                << token.toStdString() << " " << totals.elements[i].string.toStdString();
    }
    EXPECT_GT(tokens, 20);
}

} // namespace
} // namespace quendal::server::testing
