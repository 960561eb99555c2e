#pragma once
// One simulated learner of the soaks: searches, builds when asked, drives, searches again after
// the results, drops its connection now and then and comes back (greeting its room again).
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <QWebSocket>

#include "support/RaceDefinitionJson.h"

namespace quendal::server::testing {

class SoakBot {
    static constexpr int kStations = 5;
    static constexpr double kDropPerStep = 0.002; // about eight drops a second over 200 clients

public:
    // ports: the instances to connect to, one drawn for every connection; the owner may change it
    // (an instance gone) while the learner runs.
    SoakBot(int index, const std::vector<quint16> &ports, std::mt19937 &random)
        : m_token(QStringLiteral("soak-%1").arg(index))
        , m_ports(ports)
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

    const QString &token() const { return m_token; }

    // The points the server told this learner, by race.
    struct Award {
        QString statsKey;
        QString race; // room code and start, as the points ledger names a race
        qint64 delta = 0;
    };
    int races = 0;
    std::vector<Award> awards;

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
        // A connection the server side closed (its instance gone) comes back like a dropped one.
        QObject::connect(socket, &QWebSocket::disconnected, [this, socket] {
            if (m_socket.get() != socket)
                return;
            m_socket.release()->deleteLater();
            m_reconnectAt = m_clock.elapsed() + uniform(100, 1500);
        });
        QObject::connect(socket, &QWebSocket::textMessageReceived,
                         [this](const QString &text) { handle(QJsonDocument::fromJson(text.toUtf8()).object()); });
        const quint16 port = m_ports[std::size_t(uniform(0, int(m_ports.size()) - 1))];
        socket->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/rennen/ws").arg(port)));
    }

    void drop(qint64 now)
    {
        QWebSocket *socket = m_socket.release();
        socket->abort();
        socket->deleteLater();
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
            m_roomCode = m_code;
            m_startedAt = qint64(m.value("startedAt").toDouble());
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
                  {"definition", test::appRaceJson(5, QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString())}});
        } else if (t == "race") {
            m_startedAt = qint64(m.value("startedAt").toDouble());
            m_racing = true;
            m_progress = 0;
            m_nextMove = now + uniform(100, 500);
        } else if (t == "results") {
            m_racing = false;
            ++races;
            m_searchAt = now + uniform(200, 1500);
        } else if (t == "points") {
            awards.push_back({m.value("level").toString(), QStringLiteral("%1:%2").arg(m_roomCode).arg(m_startedAt),
                              qint64(m.value("delta").toDouble())});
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
    const std::vector<quint16> &m_ports;
    std::mt19937 &m_random;
    std::unique_ptr<QWebSocket> m_socket;
    QElapsedTimer m_clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    QString m_code;
    // The room the server last placed this learner in. An error makes the learner search anew
    // (m_code is cleared), yet the room may still finish the race it sat in and award it.
    QString m_roomCode;
    qint64 m_startedAt = 0;
    bool m_racing = false;
    bool m_stopped = false;
    int m_progress = 0;
    qint64 m_nextMove = 0;
    qint64 m_reconnectAt = 0;
    qint64 m_searchAt = -1;
};

// The soak's length: QUENDAL_SOAK_SECONDS, or the fallback.
inline int soakSeconds(int fallback)
{
    const int set = qEnvironmentVariableIntValue("QUENDAL_SOAK_SECONDS");
    return set > 0 ? set : fallback;
}

// Steps the bots every 50 ms for the seconds (onStep hears the time passed, in ms), then stops
// them.
inline void driveBots(std::vector<std::unique_ptr<SoakBot>> &bots, int seconds,
                      const std::function<void(qint64)> &onStep = {})
{
    std::printf("soak: %d s\n", seconds);
    QElapsedTimer clock;
    clock.start();
    QTimer stepper;
    QObject::connect(&stepper, &QTimer::timeout, [&] {
        for (auto &bot : bots)
            bot->step(clock.elapsed());
        if (onStep)
            onStep(clock.elapsed());
    });
    stepper.start(50);
    (void)QTest::qWaitFor([&] { return clock.elapsed() >= seconds * 1000; }, (seconds + 5) * 1000);
    stepper.stop();
    for (auto &bot : bots)
        bot->stop();
}

// Results all bots received.
inline int resultsSeen(const std::vector<std::unique_ptr<SoakBot>> &bots)
{
    int n = 0;
    for (const auto &bot : bots)
        n += bot->races;
    return n;
}

} // namespace quendal::server::testing
