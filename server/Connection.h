#pragma once
// One client's WebSocket: frames over the size limit close it with 1009 (the socket does that),
// messages over the rate limit are dropped and a flood closes it with 1008, and a connection that
// lets more than its share of unsent bytes pile up (a client that does not read) is dropped, one that
// sends nothing at all (not even a ping) for the idle time is closed with 1001, one that has not
// greeted ("search", "create", "join", "reset") within a few seconds with 1008. Every readable
// message goes to the hub (or the cluster in front of it); unreadable frames are dropped.
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QWebSocket>

#include "app/foundation/time/Scheduler.h"
#include "server/Peer.h"
#include "server/RateLimit.h"
#include "server/ServerTiming.h"

namespace quendal::server {

class Connection final : public QObject, public Peer {
    Q_OBJECT
public:
    // Takes the socket; raw is the TCP socket under it, watched for any incoming bytes.
    Connection(QWebSocket *socket, QTcpSocket *raw, PeerSink &hub, const Clock &clock, Scheduler &scheduler,
               const ServerTiming &timing, const ServerLimits &limits, QObject *parent = nullptr);
    ~Connection() override;

    void send(const WireMessage &message) override;
    void close(const QString &reason) override;
    QString address() const override { return m_address; }

signals:
    void closed();

private:
    void frame(const QByteArray &utf8);
    void touch();
    void watchIdle(std::chrono::milliseconds wait);
    void onDisconnected();
    // Whether the client has left too much unread; drops the connection (later) when it has.
    bool overflowing();

    QWebSocket *m_socket;
    QPointer<QTcpSocket> m_raw;
    QString m_address;
    PeerSink &m_hub;
    const Clock &m_clock;
    Scheduler &m_scheduler;
    std::chrono::milliseconds m_idle;
    qint64 m_maxUnsent;
    bool m_dropping = false;
    RateLimit m_rate;
    RateLimit m_reads;
    ScheduledJob m_idleJob;
    ScheduledJob m_greetingJob;
    bool m_greeted = false;
    std::chrono::nanoseconds m_lastActivity{0};
    bool m_gone = false;
};

} // namespace quendal::server
