#pragma once
// The race client's connection: at most one socket, greeted first with the hello on every new
// one, pinged every 20 s (a ping without a pong by the next one counts as a drop), reconnected
// after growing pauses, given up after 3 drops (10 once the server has confirmed it). What it
// does with the server's messages and with a message no socket took is the client's. UI thread only.
#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QUrl>

#include "app/foundation/time/Scheduler.h"
#include "app/race/client/RaceClientStatus.h"
#include "app/race/client/RaceSocket.h"
#include "core/race/RaceFrameReader.h"
#include "core/race/RaceMessage.h"

namespace quendal {

class RaceConnection : public QObject {
    Q_OBJECT
public:
    using Status = RaceClientStatus;
    using Failure = RaceClientFailure;
    using Handler = std::function<void(const RaceMessage &)>;

    static constexpr std::chrono::milliseconds kPingInterval{20'000};

    // `received` gets every readable message of the current socket; `sendFailed` every message a
    // socket failed to take (or that waited for a handshake that never came).
    RaceConnection(Scheduler &scheduler, RaceSocketFactory sockets, Handler received, Handler sendFailed,
                   QObject *parent = nullptr);
    // Closes the socket with 1001 (going away).
    ~RaceConnection() override;

    // Connects to the address the race server setting gives (failed(badServer) when none).
    void open(const QString &server);
    // Ends the connection (1000) and all reconnection; status idle.
    void close();
    // Connects a closed connection again with its kept hello.
    void reopen();
    // Connects again from no drops, whatever the state.
    void reconnect();
    // The server confirmed the connection: connected, and drops count from none again. Once
    // connected, a later confirmation (every queue update is one) changes nothing.
    void confirm();
    // The server's fatal error: failed, closed, no reconnection; the socket is closed but kept
    // until a reopen replaces it.
    void fail(const QString &code);

    // The greeting sent first on every new socket.
    void setHello(RaceMessage hello);
    // Sends on `socket`; on the current one before its handshake ended, when the handshake ends.
    void transmit(const RaceMessage &message, RaceSocket *socket);

    const Status &status() const { return m_status; }
    const std::optional<RaceMessage> &hello() const { return m_hello; }
    const std::optional<QUrl> &url() const { return m_url; }
    RaceSocket *socket() const { return m_socket; }
    int attempts() const { return m_attempts; }
    bool everConnected() const { return m_everConnected; }
    bool closed() const { return m_closed; }
    const std::set<std::string> &loggedUnreadable() const { return m_frames.loggedUnreadable(); }

signals:
    void statusChanged();
    void helloChanged();

private:
    void setStatus(Status status);
    void connectSocket();
    void startPinging(RaceSocket *socket);
    void sendNow(const RaceMessage &message, RaceSocket *socket);
    void onOpened(RaceSocket *socket);
    void onFrame(RaceSocket *socket, const QByteArray &frame);
    void onFailed(RaceSocket *socket, const QString &reason);
    void drop(const QString &reason);
    void discardSocket(quint16 code);

    Scheduler &m_scheduler;
    RaceSocketFactory m_makeSocket;
    Handler m_received;
    Handler m_sendFailed;
    RaceFrameReader m_frames;

    Status m_status;
    std::optional<QUrl> m_url;
    std::optional<RaceMessage> m_hello;
    RaceSocket *m_socket = nullptr;
    // Messages handed to the current socket before its handshake ended.
    std::vector<RaceMessage> m_unsent;
    ScheduledJob m_pingJob;
    bool m_pongAwaited = false;
    ScheduledJob m_retryJob;
    int m_attempts = 0;
    bool m_everConnected = false;
    bool m_closed = false;
};

} // namespace quendal
