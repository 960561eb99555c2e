// The race server on this machine: how many messages a second it relays, and how long an
// "advance" takes to reach the five others of a room of six while 1,000 clients are connected.
// The server runs on a thread of its own; the clients share the benchmark's thread.
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QTimer>
#include <QThread>
#include <QWebSocket>
#include <benchmark/benchmark.h>

#include "app/foundation/time/Clock.h"
#include "app/foundation/time/Scheduler.h"
#include "bench/support/RunBenchmarks.h"
#include "server/PointsStore.h"
#include "server/RaceServer.h"

namespace {

using namespace quendal;
using namespace quendal::server;

// The server on its own thread, on a free loopback port; the rate limit is lifted so one client
// can send as fast as the server takes it.
class ServerThread final : public QThread {
public:
    ServerThread()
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
        MemoryPointsStore points;
        TimerScheduler scheduler;
        ServerOptions options;
        options.port = 0;
        ServerLimits limits;
        limits.messagesPerSecond = 1 << 30;
        limits.floodPerSecond = 1 << 30;
        std::mt19937 random(1);
        RaceServer server(options, points, Clock::system(), scheduler, [&random] { return quint32(random()); }, limits);
        server.start();
        m_port = server.port();
        m_ready.release();
        exec();
    }

private:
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
bool waitFor(const std::function<bool()> &done)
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

// A running race of six; extra idle clients sit in lobbies of their own.
struct Room {
    Room(quint16 port, int idleClients)
    {
        for (int i = 0; i < 6; ++i)
            racers.push_back(std::make_unique<Client>(port));
        for (int i = 0; i < idleClients; ++i)
            idle.push_back(std::make_unique<Client>(port));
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
        racers[0]->send({{"t", "newRace"}, {"definition", QJsonObject{{"id", "bench"}}}});
        waitFor([&] { return std::all_of(racers.begin(), racers.end(), [](auto &c) { return c->last.value("t") == "race"; }); });
    }

    std::vector<std::unique_ptr<Client>> racers;
    std::vector<std::unique_ptr<Client>> idle;
};

// Messages relayed a second: one racer sends mistakes in batches of 200; each reaches the five
// others. items_per_second counts delivered messages.
void BM_RelayThroughput(benchmark::State &state)
{
    ServerThread server;
    Room room(server.port(), 0);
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
BENCHMARK(BM_RelayThroughput)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// One "advance" from the start of its sending until the last of the five others has it, with
// 1,000 clients connected (994 of them in lobbies of their own).
void BM_AdvanceFanOutLatency(benchmark::State &state)
{
    ServerThread server;
    Room room(server.port(), int(state.range(0)) - 6);
    int progress = 0;
    for (auto _ : state) {
        std::vector<qint64> before;
        for (auto &c : room.racers)
            before.push_back(c->advances);
        QElapsedTimer timer;
        timer.start();
        room.racers[std::size_t(progress % 5)]->send({{"t", "advance"}, {"progress", ++progress % 1000}, {"finished", false}});
        waitFor([&] {
            for (std::size_t i = 0; i < room.racers.size(); ++i)
                if (room.racers[i]->advances == before[i])
                    return false;
            return true;
        });
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_AdvanceFanOutLatency)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return quendal::bench::runBenchmarks(argc, argv);
}
