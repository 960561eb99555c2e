// The race socket on QWebSocket.
#include <QWebSocket>

#include "app/race/client/RaceSocket.h"

namespace quendal {
namespace {

constexpr qint64 kLargestFrame = 4 * 1024 * 1024;

// Errors and disconnects both run through end(), and m_ended lets the first of them become
// failed(), so a broken connection that raises both is reported once.
class WebRaceSocket final : public RaceSocket {
public:
    explicit WebRaceSocket(QObject *parent) : RaceSocket(parent)
    {
        // Being a child as well as a member is no double deletion: the member is destroyed before
        // the QObject base and takes itself off the child list.
        m_socket.setParent(this);
        m_socket.setMaxAllowedIncomingMessageSize(kLargestFrame);
        m_socket.setMaxAllowedIncomingFrameSize(kLargestFrame);
        connect(&m_socket, &QWebSocket::connected, this, &RaceSocket::opened);
        connect(&m_socket, &QWebSocket::textMessageReceived, this,
                [this](const QString &text) { emit frameReceived(text.toUtf8()); });
        connect(&m_socket, &QWebSocket::binaryMessageReceived, this, &RaceSocket::frameReceived);
        connect(&m_socket, &QWebSocket::pong, this, [this] { emit pongReceived(); });
        // The overload is spelled out because QWebSocket has a getter called error() beside the
        // signal.
        connect(&m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this](QAbstractSocket::SocketError e) {
            end(QStringLiteral("QAbstractSocket %1").arg(int(e)));
        });
        connect(&m_socket, &QWebSocket::disconnected, this,
                [this] { end(QStringLiteral("QWebSocket %1").arg(int(m_socket.closeCode()))); });
    }

    void open(const QUrl &url) override { m_socket.open(url); }
    bool isOpen() const override { return m_socket.state() == QAbstractSocket::ConnectedState; }
    bool sendText(const QString &text) override
    {
        return isOpen() && (text.isEmpty() || m_socket.sendTextMessage(text) > 0);
    }
    void ping() override { m_socket.ping(); }
    void close(quint16 code) override
    {
        // Order matters here: the flag and the disconnect come before the close, because closing
        // can raise disconnected, which would otherwise reach end() and be reported as a failure.
        m_ended = true;
        m_socket.disconnect(this);
        m_socket.close(QWebSocketProtocol::CloseCode(code));
    }

private:
    void end(const QString &reason)
    {
        if (m_ended)
            return;
        m_ended = true;
        emit failed(reason);
    }

    QWebSocket m_socket;
    bool m_ended = false;
};

} // namespace

RaceSocket *makeWebRaceSocket(QObject *parent) { return new WebRaceSocket(parent); }

} // namespace quendal
