#include "server/Connection.h"


namespace quendal::server {

Connection::Connection(QWebSocket *socket, QTcpSocket *raw, PeerSink &hub, const Clock &clock, Scheduler &scheduler,
                       const ServerTiming &timing, const ServerLimits &limits, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_raw(raw)
    , m_hub(hub)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_idle(timing.idle)
    , m_rate(clock, limits.messagesPerSecond, limits.floodPerSecond)
{
    m_socket->setParent(this);
    m_socket->setMaxAllowedIncomingFrameSize(quint64(limits.maxFrameBytes));
    m_socket->setMaxAllowedIncomingMessageSize(quint64(limits.maxFrameBytes));
    connect(m_socket, &QWebSocket::textMessageReceived, this, [this](const QString &text) { frame(text.toUtf8()); });
    connect(m_socket, &QWebSocket::binaryMessageReceived, this, &Connection::frame);
    connect(m_socket, &QWebSocket::pong, this, &Connection::touch);
    connect(m_socket, &QWebSocket::disconnected, this, &Connection::onDisconnected);
    // Pings are answered by the socket and never reach us as messages: any byte counts as life.
    if (m_raw)
        connect(m_raw, &QIODevice::readyRead, this, &Connection::touch);
    m_hub.connected(*this);
    touch();
}

Connection::~Connection()
{
    if (!m_gone)
        m_hub.disconnected(*this);
}

void Connection::send(const WireMessage &message)
{
    if (!m_gone)
        m_socket->sendTextMessage(QString::fromUtf8(message.encode()));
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
    if (const auto message = WireMessage::decode(utf8))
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
    m_hub.disconnected(*this);
    emit closed();
    deleteLater();
}

} // namespace quendal::server
