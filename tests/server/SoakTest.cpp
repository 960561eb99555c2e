// Many clients for a bounded time against a server in this process: public matchmaking, races,
// rematches and random connection drops with reconnection. Afterwards every point awarded is in
// the store, and every room and connection is gone. Runs as its own CTest test (label soak).
#include <map>
#include <memory>
#include <random>

#include <QTest>

#include "server/ServerFixture.h"
#include "server/SoakBot.h"

namespace quendal::server::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kClients = 200;

class RaceServerSoak : public ServerFixture {};

TEST_F(RaceServerSoak, TwoHundredClientsWithRandomDropsLoseNoPointsAndLeakNoRooms)
{
    options.timing.queueCountdown = 1s;
    options.timing.buildTimeout = 2s;
    options.timing.offlineGrace = 2s;
    options.timing.abandoned = 3s;
    options.timing.tick = 250ms;
    startServer();
    std::map<QString, std::map<QString, qint64>> awarded; // token → key → sum of deltas
    int finishedRaces = 0;
    server->hub().setOutcomeObserver([&](const RaceOutcome &outcome) {
        ++finishedRaces;
        for (const RaceOutcome::Entry &e : outcome.entries)
            awarded[e.token][outcome.statsKey] += e.delta;
    });

    std::mt19937 random(2026);
    const std::vector<quint16> ports{port};
    std::vector<std::unique_ptr<SoakBot>> bots;
    for (int i = 0; i < kClients; ++i)
        bots.push_back(std::make_unique<SoakBot>(i, ports, random));
    driveBots(bots, soakSeconds(60));

    EXPECT_TRUE(QTest::qWaitFor([&] { return server->hub().online() == 0; }, 10'000)) << server->hub().online();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server->hub().roomCount() == 0 && server->hub().waiting() == 0; }, 15'000))
        << server->hub().roomCount() << " rooms left";
    std::printf("soak: %d races finished, %d results received\n", finishedRaces, resultsSeen(bots));
    EXPECT_GT(finishedRaces, 20);
    EXPECT_GT(resultsSeen(bots), finishedRaces);
    for (const auto &[token, keys] : awarded)
        for (const auto &[key, sum] : keys) {
            const auto stored = points->totals(token);
            EXPECT_EQ(stored.count(key) ? stored.at(key) : 0, sum) << token.toStdString();
        }
}

} // namespace
} // namespace quendal::server::testing
