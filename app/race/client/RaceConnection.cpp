/*
 * Keeps one web socket to the race server going and carries messages over it. open(), reopen() and
 * reconnect() lead to connectSocket(), which replaces the socket, queues the hello and starts the
 * pings. A socket failure, a missing pong or a refused send leads to drop(), which plans the next
 * attempt or gives up. Between attempts the state is m_closed (no attempt wanted), m_attempts
 * (drops since the last confirmation or fresh start) and m_everConnected, which is never cleared.
 * Socket callbacks compare their socket with m_socket, so a replaced one has no effect.
 */
#include "app/race/client/RaceConnection.h"

#include <algorithm>
#include <cmath>

#include "app/foundation/log/Log.h"
#include "app/foundation/settings/RaceServerURL.h"
#include "app/race/client/RaceFrames.h"
#include "core/json/StrictJson.h"

namespace quendal {
namespace {

constexpr quint16 kNormalClosure = 1000;
constexpr quint16 kGoingAway = 1001;

// Drops allowed before giving up, before and after the server confirmed a connection.
constexpr int kLimitUnconfirmed = 3;
constexpr int kLimitConfirmed = 10;

// The pause grows by 1.5 s with each drop and is capped at 8 s: attempts 1 gives 1500, 5 gives
// 7500, and 6 would give 9000 but is cut to 8000.
Scheduler::Duration reconnectPause(int attempts)
{
    return Scheduler::Duration(std::llround(std::min(attempts * 1.5, 8.0) * 1000.0));
}

} // namespace

RaceConnection::RaceConnection(Scheduler &scheduler, RaceSocketFactory sockets, Handler received, Handler sendFailed,
                               QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_makeSocket(std::move(sockets)), m_received(std::move(received)),
      m_sendFailed(std::move(sendFailed))
{
}

RaceConnection::~RaceConnection()
{
    if (m_socket)
        m_socket->close(kGoingAway);
}

void RaceConnection::setStatus(Status status)
{
    // Compared before the move empties the argument, and signalled after the store, so a slot
    // reading status() sees the new value. Setting an equal status emits nothing.
    const bool changed = !(m_status == status);
    m_status = std::move(status);
    if (changed)
        emit statusChanged();
}

void RaceConnection::setHello(RaceMessage hello)
{
    m_hello = std::move(hello);
    emit helloChanged();
}

void RaceConnection::open(const QString &server)
{
    const std::optional<QUrl> url = raceServerURL(server);
    if (!url) {
        setStatus(Status::failedWith(Failure::of(Failure::Kind::badServer)));
        return;
    }
    m_url = url;
    m_closed = false;
    // Only the drop count starts again here. m_everConnected stays, so a client confirmed once
    // shows "reconnecting" and keeps the higher limit even on a new address.
    m_attempts = 0;
    const QString host = url->host().isEmpty() ? QStringLiteral("?") : url->host();
    const QString type = m_hello ? QString::fromStdString(m_hello->t) : QString();
    Log::info(Log::Area::race, QStringLiteral("open %1 %2").arg(host, type));
    connectSocket();
}

void RaceConnection::connectSocket()
{
    if (!m_url || m_closed)
        return;
    setStatus(Status::of(m_everConnected ? Status::Phase::reconnecting : Status::Phase::connecting));
    if (m_socket) {
        // Must run before discardSocket(), which clears the queue without telling anyone. The
        // exchange detaches the list first, so a handler that queues another message cannot
        // disturb the loop.
        for (const RaceMessage &m : std::exchange(m_unsent, {}))
            m_sendFailed(m);
        discardSocket(kGoingAway);
    }
    RaceSocket *socket = m_makeSocket(this);
    m_socket = socket;
    connect(socket, &RaceSocket::opened, this, [this, socket] { onOpened(socket); });
    connect(socket, &RaceSocket::frameReceived, this, [this, socket](const QByteArray &f) { onFrame(socket, f); });
    connect(socket, &RaceSocket::failed, this, [this, socket](const QString &r) { onFailed(socket, r); });
    connect(socket, &RaceSocket::pongReceived, this, [this, socket] {
        if (socket == m_socket)
            m_pongAwaited = false;
    });
    socket->open(*m_url);
    // The queue is empty for a new socket, so the hello, queued while the handshake runs, is first
    // in line when onOpened() sends.
    if (m_hello)
        transmit(*m_hello, socket);
    // Pinging starts with the attempt and not with the handshake, so a handshake still hanging at
    // the second tick, 40 s in, also ends in a drop.
    startPinging(socket);
}

// One flag covers a whole interval: a tick sets it and pings, a pong clears it, and the next tick
// drops the connection if it is still set. A server that falls silent is therefore noticed within
// about 40 s, two intervals.
void RaceConnection::startPinging(RaceSocket *socket)
{
    m_pongAwaited = false;
    m_pingJob = m_scheduler.every(kPingInterval, [this, socket] {
        if (socket != m_socket || m_closed) {
            m_pingJob.cancel();
            return;
        }
        // A server that stops answering would otherwise keep the client "connected" for good.
        if (m_pongAwaited) {
            drop(QStringLiteral("ping no pong"));
            return;
        }
        m_pongAwaited = true;
        socket->ping();
    });
}

// A null socket, as between a drop and the retry, takes nothing, and m_sendFailed is not called
// for the message. A socket other than the current one is never queued for but sent on at once.
void RaceConnection::transmit(const RaceMessage &message, RaceSocket *socket)
{
    if (!socket)
        return;
    if (socket == m_socket && !socket->isOpen()) {
        // Goes out when the handshake ends, in order, the hello first.
        m_unsent.push_back(message);
        return;
    }
    sendNow(message, socket);
}

void RaceConnection::sendNow(const RaceMessage &message, RaceSocket *socket)
{
    QString text;
    try {
        text = raceFrameText(message);
    } catch (const json::EncodeError &) {
        // A message that cannot be encoded is only logged: the connection stays up, and
        // m_sendFailed is not called, since the same message would fail on any socket.
        Log::error(Log::Area::race, QStringLiteral("message %1 not encodable").arg(QString::fromStdString(message.t)));
        return;
    }
    if (socket->sendText(text) || m_closed)
        return;
    m_sendFailed(message);
    // Checked after the handler, which may itself have ended or replaced the socket; dropping then
    // would hit the wrong one.
    if (socket == m_socket)
        drop(QStringLiteral("send %1 RaceSocket closed").arg(QString::fromStdString(message.t)));
}

void RaceConnection::onOpened(RaceSocket *socket)
{
    if (socket != m_socket)
        return;
    for (const RaceMessage &m : std::exchange(m_unsent, {})) {
        if (socket != m_socket)
            break;
        sendNow(m, socket);
    }
}

void RaceConnection::onFrame(RaceSocket *socket, const QByteArray &frame)
{
    // A late frame of a socket already given up must not touch the room.
    if (socket != m_socket || m_closed)
        return;
    if (const std::optional<RaceMessage> m = readRaceFrame(m_frames, frame))
        m_received(*m);
}

void RaceConnection::onFailed(RaceSocket *socket, const QString &reason)
{
    if (socket != m_socket || m_closed)
        return;
    drop(reason);
}

void RaceConnection::drop(const QString &reason)
{
    Log::warn(Log::Area::race, QStringLiteral("dropped (%1)").arg(reason));
    for (const RaceMessage &m : std::exchange(m_unsent, {}))
        m_sendFailed(m);
    // Follows the loop above, because discarding empties the queue. It also comes before the
    // status change, so slots of statusChanged() find no current socket.
    discardSocket(kGoingAway);
    m_pingJob.cancel();
    ++m_attempts;
    const int limit = m_everConnected ? kLimitConfirmed : kLimitUnconfirmed;
    // Counted first, then compared strictly: with a limit of 3, drops 1 to 3 each plan a retry and
    // the fourth gives up, logged as 3 attempts. Giving up leaves m_closed false.
    if (m_attempts > limit) {
        const QString word = m_everConnected ? QStringLiteral("lost") : QStringLiteral("unreachable");
        setStatus(Status::failedWith(Failure::of(m_everConnected ? Failure::Kind::lost : Failure::Kind::unreachable)));
        Log::error(Log::Area::race, QStringLiteral("gave up after %1 attempts (%2)").arg(m_attempts - 1).arg(word));
        return;
    }
    setStatus(Status::of(m_everConnected ? Status::Phase::reconnecting : Status::Phase::connecting));
    m_retryJob = m_scheduler.after(reconnectPause(m_attempts), [this] {
        if (!m_closed)
            connectSocket();
    });
}

void RaceConnection::discardSocket(quint16 code)
{
    if (!m_socket)
        return;
    // m_socket is cleared before close(), so whatever close() sets off already finds this socket
    // no longer current. Deletion is deferred because this can run inside one of the socket's own
    // signals, for example through onFailed().
    RaceSocket *socket = std::exchange(m_socket, nullptr);
    m_unsent.clear();
    socket->disconnect(this);
    socket->close(code);
    socket->deleteLater();
}

void RaceConnection::reconnect()
{
    m_closed = false;
    m_attempts = 0;
    connectSocket();
}

// Acts only after close() or fail(), the two places that set m_closed. After drop() has given up
// this does nothing, and reconnect() is the way to start again.
void RaceConnection::reopen()
{
    if (!m_closed || !m_url || !m_hello)
        return;
    m_closed = false;
    m_attempts = 0;
    Log::info(Log::Area::race, QStringLiteral("reopen"));
    connectSocket();
}

void RaceConnection::close()
{
    // Set first, so that a retry or ping tick still to come does nothing. Messages waiting for the
    // handshake are discarded here without m_sendFailed.
    m_closed = true;
    m_pingJob.cancel();
    m_retryJob.cancel();
    discardSocket(kNormalClosure);
    setStatus(Status::of(Status::Phase::idle));
}

void RaceConnection::confirm()
{
    // A queue update on a confirmed connection confirms nothing new.
    if (m_status.phase == Status::Phase::connected)
        return;
    setStatus(Status::of(Status::Phase::connected));
    m_everConnected = true;
    // A finished handshake alone does not reset the count. A server that accepts sockets but never
    // confirms thus still runs into the limit.
    m_attempts = 0;
}

void RaceConnection::fail(const QString &code)
{
    setStatus(Status::failedWith(Failure::server(code)));
    m_closed = true;
    m_pingJob.cancel();
    m_retryJob.cancel();
    // Closed but kept: a later reopen() replaces it.
    if (m_socket) {
        m_unsent.clear();
        m_socket->disconnect(this);
        m_socket->close(kNormalClosure);
    }
}

} // namespace quendal
