#pragma once
// What the race server's benchmarks share: a server on a thread of its own, a recording client,
// an event loop that waits without sleeping, and a running race of six.
#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <benchmark/benchmark.h>

#include "app/foundation/time/Clock.h"
#include "app/foundation/time/Scheduler.h"
#include "server/PointsStore.h"
#include "server/RaceServer.h"
#include "server/Redis.h"
#include "tests/support/RaceDefinitionJson.h"

namespace quendal::bench {

using namespace quendal::server;

inline constexpr int kBenchStations = 20'000;

// The server on its own thread, on a free loopback port; the rate limit is lifted so one client
// can send as fast as the server takes it.
// With a Redis port it runs as one instance of several sharing that Redis.
class ServerThread final : public QThread {
public:
    explicit ServerThread(quint16 redisPort = 0)
        : m_redisPort(redisPort)
    {
        start();
        m_ready.acquire();
    }
    ~ServerThread() override
    {
        quit();
        wait();
    }
    quint16 port() const { return m_port; }

protected:
    void run() override
    {
        std::unique_ptr<RedisLink> redis;
        if (m_redisPort != 0)
            redis = std::make_unique<RedisLink>(QStringLiteral("127.0.0.1"), m_redisPort);
        MemoryPointsStore memory;
        const std::unique_ptr<PointsStore> shared = redis ? openRedisPointsStore(*redis) : nullptr;
        PointsStore &points = shared ? *shared : memory;
        TimerScheduler scheduler;
        ServerOptions options;
        options.port = 0;
        // The benchmark's racers answer as fast as the server takes it, in a race that never ends.
        options.timing.fastestStation = {};
        options.timing.leadIn = {};
        ServerLimits limits;
        // One race of the app's shape long enough for the whole run.
        limits.definitions.maxStations = kBenchStations;
        limits.definitions.maxBytes = 1 << 23;
        limits.maxFrameBytes = 1 << 23;
        limits.messagesPerSecond = 1 << 30;
        limits.floodPerSecond = 1 << 30;
        std::mt19937 random(1);
        RaceServer server(options, points, Clock::system(), scheduler, [&random] { return quint32(random()); }, limits);
        if (redis)
            server.joinCluster(*redis);
        server.start();
        m_port = server.port();
        m_ready.release();
        exec();
    }

private:
    quint16 m_redisPort;
    QSemaphore m_ready;
    quint16 m_port = 0;
};

struct Client {
    explicit Client(quint16 port)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString &text) {
            ++received;
            last = QJsonDocument::fromJson(text.toUtf8()).object();
            if (last.value("t").toString() == "room" && you.isEmpty()) {
                you = last.value("you").toString();
                code = last.value("code").toString();
            }
            if (last.value("t").toString() == "advance")
                ++advances;
        });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/rennen/ws").arg(port)));
    }
    void send(const QJsonObject &m) { socket.sendTextMessage(QString::fromUtf8(QJsonDocument(m).toJson(QJsonDocument::Compact))); }

    QWebSocket socket;
    QJsonObject last;
    QString you, code;
    qint64 received = 0;
    qint64 advances = 0;
};

// Runs the event loop until done (or a minute passed). Unlike QTest::qWaitFor it never sleeps
// between checks, which would add up to 10 ms to every latency.
inline bool waitFor(const std::function<bool()> &done)
{
    QTimer wake; // the loop wakes at least this often to check the deadline
    wake.start(100);
    QElapsedTimer deadline;
    deadline.start();
    while (!done()) {
        if (deadline.elapsed() > 60'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// A running race of six, its racers spread over the servers' ports in turn (the first opens
// it); extra idle clients sit in lobbies of their own.
struct RacingRoom {
    RacingRoom(const std::vector<quint16> &ports, int idleClients)
    {
        for (std::size_t i = 0; i < 6; ++i)
            racers.push_back(std::make_unique<Client>(ports[i % ports.size()]));
        for (std::size_t i = 0; i < std::size_t(idleClients); ++i)
            idle.push_back(std::make_unique<Client>(ports[i % ports.size()]));
        waitFor([&] {
            return std::all_of(racers.begin(), racers.end(), [](auto &c) { return c->socket.state() == QAbstractSocket::ConnectedState; })
                && std::all_of(idle.begin(), idle.end(), [](auto &c) { return c->socket.state() == QAbstractSocket::ConnectedState; });
        });
        for (std::size_t i = 0; i < idle.size(); ++i)
            idle[i]->send({{"t", "create"}, {"token", QStringLiteral("idle-%1").arg(i)}});
        racers[0]->send({{"t", "create"}, {"token", "host"}});
        waitFor([&] { return !racers[0]->code.isEmpty(); });
        for (int i = 1; i < 6; ++i)
            racers[std::size_t(i)]->send({{"t", "join"}, {"token", QStringLiteral("racer-%1").arg(i)}, {"code", racers[0]->code}});
        waitFor([&] { return std::all_of(racers.begin(), racers.end(), [](auto &c) { return !c->you.isEmpty(); }); });
        waitFor([&] { return std::all_of(idle.begin(), idle.end(), [](auto &c) { return !c->you.isEmpty(); }); });
        racers[0]->send({{"t", "newRace"}, {"definition", test::appRaceJson(kBenchStations, "bench")}});
        waitFor([&] { return std::all_of(racers.begin(), racers.end(), [](auto &c) { return c->last.value("t") == "race"; }); });
    }

    std::vector<std::unique_ptr<Client>> racers;
    std::vector<std::unique_ptr<Client>> idle;
};

// Messages relayed a second: the room's first racer sends mistakes in batches of 200; each reaches
// the five others. items_per_second counts delivered messages.
inline void measureRelay(benchmark::State &state, RacingRoom &room)
{
    const QJsonObject mistake{{"t", "mistake"}, {"cross", false}};
    constexpr int kBatch = 200;
    for (auto _ : state) {
        std::vector<qint64> before;
        for (int i = 1; i < 6; ++i)
            before.push_back(room.racers[std::size_t(i)]->received);
        for (int i = 0; i < kBatch; ++i)
            room.racers[0]->send(mistake);
        waitFor([&] {
            for (int i = 1; i < 6; ++i)
                if (room.racers[std::size_t(i)]->received - before[std::size_t(i - 1)] < kBatch)
                    return false;
            return true;
        });
    }
    state.SetItemsProcessed(state.iterations() * kBatch * 5);
}

// One "advance" per iteration, sent by the first senders racers in turn, from its sending until all
// six racers have it.
inline void measureFanOut(benchmark::State &state, RacingRoom &room, int senders)
{
    int progress = 0;
    for (auto _ : state) {
        std::vector<qint64> before;
        for (auto &c : room.racers)
            before.push_back(c->advances);
        QElapsedTimer timer;
        timer.start();
        room.racers[std::size_t(progress % senders)]->send({{"t", "advance"}, {"progress", ++progress}, {"finished", false}});
        waitFor([&] {
            for (std::size_t i = 0; i < room.racers.size(); ++i)
                if (room.racers[i]->advances == before[i])
                    return false;
            return true;
        });
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

} // namespace quendal::bench
