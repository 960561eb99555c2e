// Many clients for a bounded time against a server in this process: public matchmaking, races,
// rematches and random connection drops with reconnection. Afterwards every point awarded is in
// the store, and every room and connection is gone. Runs as its own CTest test (label soak).
#include <cstdio>
#include <map>
#include <memory>
#include <random>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <QWebSocket>

#include "server/ServerFixture.h"

namespace quendal::server::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kClients = 200;
constexpr int kStations = 5;
constexpr int kStepMs = 50;
constexpr double kDropPerStep = 0.002; // about eight drops a second over all clients

// One simulated learner: searches, builds when asked, drives, searches again after the results.
class Bot {
public:
    Bot(int index, quint16 port, std::mt19937 &random)
        : m_token(QStringLiteral("soak-%1").arg(index))
        , m_port(port)
        , m_random(random)
    {
        connectSocket();
    }

    void step(qint64 now)
    {
        if (!m_socket) {
            if (now >= m_reconnectAt)
                connectSocket();
            return;
        }
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            return;
        if (chance(kDropPerStep)) {
            drop(now);
            return;
        }
        if (m_racing && now >= m_nextMove && m_progress < kStations) {
            ++m_progress;
            const bool done = m_progress == kStations;
            if (chance(0.3))
                send({{"t", "mistake"}, {"cross", false}});
            send({{"t", "advance"}, {"progress", m_progress}, {"finished", done}, {"mistakes", 0}, {"crosses", 0}});
            m_nextMove = now + uniform(100, 500);
        }
        if (m_searchAt >= 0 && now >= m_searchAt) {
            m_searchAt = -1;
            m_code.clear();
            send(hello(QStringLiteral("search")));
        }
    }

    void stop()
    {
        m_stopped = true;
        if (m_socket)
            m_socket->abort();
    }

    int races = 0;

private:
    void connectSocket()
    {
        m_socket = std::make_unique<QWebSocket>();
        QWebSocket *socket = m_socket.get();
        QObject::connect(socket, &QWebSocket::connected, [this] {
            // A learner with a room greets it again; anyone else searches.
            if (m_code.isEmpty())
                send(hello(QStringLiteral("search")));
            else
                send(QJsonObject{{"t", "join"}, {"token", m_token}, {"code", m_code}});
        });
        QObject::connect(socket, &QWebSocket::textMessageReceived,
                         [this](const QString &text) { handle(QJsonDocument::fromJson(text.toUtf8()).object()); });
        m_socket->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/rennen/ws").arg(m_port)));
    }

    void drop(qint64 now)
    {
        m_socket->abort();
        m_socket.release()->deleteLater();
        m_reconnectAt = now + uniform(100, 1500);
    }

    void handle(const QJsonObject &m)
    {
        if (m_stopped)
            return;
        const QString t = m.value("t").toString();
        const qint64 now = m_clock.elapsed();
        if (t == "room") {
            m_code = m.value("code").toString();
            const QString you = m.value("you").toString();
            m_racing = false;
            if (m.value("state").toString() == "running") {
                for (const QJsonValue &p : m.value("players").toArray())
                    if (p.toObject().value("id").toString() == you && !p.toObject().value("finished").toBool()) {
                        m_racing = true;
                        m_progress = p.toObject().value("progress").toInt();
                    }
            } else if (m.value("state").toString() == "finished") {
                m_searchAt = now + uniform(200, 1500);
            }
        } else if (t == "build") {
            send({{"t", "newRace"},
                  {"definition", QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                             {"stations", QJsonArray{1, 2, 3, 4, 5}}}}});
        } else if (t == "race") {
            m_racing = true;
            m_progress = 0;
            m_nextMove = now + uniform(100, 500);
        } else if (t == "results") {
            m_racing = false;
            ++races;
            m_searchAt = now + uniform(200, 1500);
        } else if (t == "error") {
            m_code.clear();
            m_racing = false;
            m_searchAt = now + uniform(200, 1000);
        }
    }

    QJsonObject hello(const QString &type) const
    {
        return {{"t", type}, {"token", m_token}, {"level", "A1"}, {"mode", "mixed"}, {"lang", "de"}};
    }

    void send(const QJsonObject &m)
    {
        if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
            m_socket->sendTextMessage(QString::fromUtf8(QJsonDocument(m).toJson(QJsonDocument::Compact)));
    }

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }
    qint64 uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }

    QString m_token;
    quint16 m_port;
    std::mt19937 &m_random;
    std::unique_ptr<QWebSocket> m_socket;
    QElapsedTimer m_clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    QString m_code;
    bool m_racing = false;
    bool m_stopped = false;
    int m_progress = 0;
    qint64 m_nextMove = 0;
    qint64 m_reconnectAt = 0;
    qint64 m_searchAt = -1;
};

class RaceServerSoak : public ServerFixture {};

TEST_F(RaceServerSoak, TwoHundredClientsWithRandomDropsLoseNoPointsAndLeakNoRooms)
{
    const int seconds = qEnvironmentVariableIntValue("QUENDAL_SOAK_SECONDS") > 0
                            ? qEnvironmentVariableIntValue("QUENDAL_SOAK_SECONDS")
                            : 50;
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

    std::printf("soak: %d s\n", seconds);
    std::mt19937 random(2026);
    std::vector<std::unique_ptr<Bot>> bots;
    for (int i = 0; i < kClients; ++i)
        bots.push_back(std::make_unique<Bot>(i, port, random));
    QElapsedTimer clock;
    clock.start();
    QTimer stepper;
    QObject::connect(&stepper, &QTimer::timeout, [&] {
        for (auto &bot : bots)
            bot->step(clock.elapsed());
    });
    stepper.start(kStepMs);
    (void)QTest::qWaitFor([&] { return clock.elapsed() >= seconds * 1000; }, (seconds + 5) * 1000);
    stepper.stop();
    for (auto &bot : bots)
        bot->stop();

    EXPECT_TRUE(QTest::qWaitFor([&] { return server->hub().online() == 0; }, 10'000)) << server->hub().online();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server->hub().roomCount() == 0 && server->hub().waiting() == 0; }, 15'000))
        << server->hub().roomCount() << " rooms left";
    std::printf("soak: %d races finished, %d results received\n", finishedRaces, [&] {
        int n = 0;
        for (const auto &bot : bots)
            n += bot->races;
        return n;
    }());
    EXPECT_GT(finishedRaces, 20);
    int racesSeen = 0;
    for (const auto &bot : bots)
        racesSeen += bot->races;
    EXPECT_GT(racesSeen, finishedRaces);
    for (const auto &[token, keys] : awarded)
        for (const auto &[key, sum] : keys) {
            const auto stored = points->totals(token);
            EXPECT_EQ(stored.count(key) ? stored.at(key) : 0, sum) << token.toStdString();
        }
}

} // namespace
} // namespace quendal::server::testing
