#include "server/Connection.h"

#include "server/AddressKey.h"
#include "server/ServerLog.h"


namespace quendal::server {

Connection::Connection(QWebSocket *socket, QTcpSocket *raw, PeerSink &hub, const Clock &clock, Scheduler &scheduler,
                       const ServerTiming &timing, const ServerLimits &limits, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_raw(raw)
    , m_address(addressKey(socket->peerAddress()))
    , m_hub(hub)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_idle(timing.idle)
    , m_maxUnsent(limits.maxUnsentBytes)
    , m_rate(clock, limits.messagesPerSecond, limits.floodPerSecond)
    , m_reads(clock, limits.readsPerSecond, limits.readsPerSecond)
{
    m_socket->setParent(this);
    m_socket->setMaxAllowedIncomingFrameSize(quint64(limits.maxFrameBytes));
    m_socket->setMaxAllowedIncomingMessageSize(quint64(limits.maxFrameBytes));
    connect(m_socket, &QWebSocket::textMessageReceived, this, [this](const QString &text) { frame(text.toUtf8()); });
    connect(m_socket, &QWebSocket::binaryMessageReceived, this, &Connection::frame);
    connect(m_socket, &QWebSocket::pong, this, &Connection::touch);
    connect(m_socket, &QWebSocket::disconnected, this, &Connection::onDisconnected);
    // Pings are answered by the socket and never reach us as messages: any byte counts as life,
    // and the pongs of a client that does not read count against its unsent bytes.
    if (m_raw)
        connect(m_raw, &QIODevice::readyRead, this, [this] {
            touch();
            if (m_reads.admit() == RateLimit::Verdict::Flood && !m_gone)
                m_socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("too many pings"));
            else
                overflowing();
        });
    m_hub.connected(*this);
    touch();
    m_greetingJob = m_scheduler.after(timing.greeting, [this] {
        if (!m_greeted && !m_gone)
            m_socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("no greeting"));
    });
}

Connection::~Connection()
{
    if (!m_gone)
        m_hub.disconnected(*this);
    // The WebSocket does not take the TCP socket under it along.
    if (m_raw)
        m_raw->deleteLater();
}

void Connection::send(const WireMessage &message)
{
    if (!m_gone && !overflowing())
        m_socket->sendTextMessage(QString::fromUtf8(message.encode()));
}

bool Connection::overflowing()
{
    if (m_dropping)
        return true;
    if (m_socket->bytesToWrite() <= m_maxUnsent)
        return false;
    // No close frame: it would wait behind what the client does not read. Later, on the event
    // loop: the hub may be walking its rooms.
    m_dropping = true;
    qCWarning(raceServerLog, "a client that does not read was dropped (%lld bytes unsent)",
              static_cast<long long>(m_socket->bytesToWrite()));
    QMetaObject::invokeMethod(this, [this] { m_socket->abort(); }, Qt::QueuedConnection);
    return true;
}

void Connection::close(const QString &reason)
{
    // Later, on the event loop: the hub asks while it walks its rooms.
    QMetaObject::invokeMethod(
        this,
        [this, reason] {
            if (!m_gone)
                m_socket->close(QWebSocketProtocol::CloseCodeNormal, reason);
        },
        Qt::QueuedConnection);
}

void Connection::frame(const QByteArray &utf8)
{
    if (m_gone)
        return;
    touch();
    switch (m_rate.admit()) {
    case RateLimit::Verdict::Pass:
        break;
    case RateLimit::Verdict::Drop:
        return;
    case RateLimit::Verdict::Flood:
        m_socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("too many messages"));
        return;
    }
    const auto message = WireMessage::decode(utf8);
    if (!message)
        return;
    if (protocol::isGreeting(message->type()))
        m_greeted = true;
    m_hub.received(*this, *message);
}

void Connection::touch()
{
    m_lastActivity = m_clock.monotonic();
    if (!m_idleJob.isActive())
        watchIdle(m_idle);
}

void Connection::watchIdle(std::chrono::milliseconds wait)
{
    // One timer at a time: when it fires early activity only moves it on.
    m_idleJob = m_scheduler.after(wait, [this] {
        const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.monotonic() - m_lastActivity);
        if (quiet < m_idle)
            watchIdle(m_idle - quiet);
        else
            m_socket->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("idle"));
    });
}

void Connection::onDisconnected()
{
    if (m_gone)
        return;
    m_gone = true;
    m_idleJob.cancel();
    m_greetingJob.cancel();
    m_hub.disconnected(*this);
    emit closed();
    deleteLater();
}

} // namespace quendal::server
