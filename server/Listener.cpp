#include "server/Listener.h"

#include "server/AddressKey.h"
#include "server/CappedServer.h"

#include <QSslServer>
#include <QTimer>

namespace quendal::server {

namespace {

constexpr int kMaxRequestHeader = 8192;
constexpr int kRequestTimeoutMs = 10'000;
constexpr int kBacklog = 1024;
// A TLS client has this long for its handshake: one that sends nothing holds a descriptor.
constexpr int kHandshakeTimeoutMs = 5'000;

QString peerKey(const QHostAddress &address, quint16 port)
{
    return address.toString() + QLatin1Char('/') + QString::number(port);
}

QByteArray response(const QByteArray &status, const QByteArray &body, const QByteArray &extra = {})
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\n" + extra + "Connection: close\r\n\r\n" + body;
}

void answer(QTcpSocket *socket, const QByteArray &status, const QByteArray &body, const QByteArray &extra = {})
{
    socket->write(response(status, body, extra));
    socket->disconnectFromHost();
}

const QByteArray kTooMany = "429 Too Many Requests";

// The value of a request header (names compared without case), or nothing.
std::optional<QByteArray> header(const QByteArray &head, const QByteArray &name)
{
    for (const QByteArray &line : head.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name)
            return line.mid(colon + 1).trimmed();
    }
    return std::nullopt;
}

} // namespace

Listener::Listener(std::function<int()> online, int perAddress, QStringList origins, QObject *parent)
    : QObject(parent)
    , m_online(std::move(online))
    , m_perAddress(perAddress)
    , m_origins(std::move(origins))
    , m_ws(QStringLiteral("quendal-race-server"), QWebSocketServer::NonSecureMode)
{
    m_ws.setMaxPendingConnections(kBacklog);
    connect(&m_ws, &QWebSocketServer::newConnection, this, &Listener::upgraded);
}

Listener::~Listener() = default;

void Listener::listen(const QHostAddress &address, quint16 port, const std::optional<QSslConfiguration> &tls)
{
    // An address at its cap is refused as its connection arrives, before anything is made for it.
    const auto admit = [this](const QHostAddress &peer) {
        return m_perAddress <= 0 || m_open.value(addressKey(peer)) < m_perAddress;
    };
    if (tls) {
        auto ssl = std::make_unique<CappedServer<QSslServer>>(admit, QByteArray());
        ssl->setSslConfiguration(*tls);
        ssl->setHandshakeTimeout(kHandshakeTimeoutMs);
        // A connection counts against its address from its arrival, handshake or not: TCP
        // connections that never say hello must not hold more than the address's share.
        ssl->onArrival([this](QTcpSocket *socket) {
            const QString address = addressKey(socket->peerAddress());
            ++m_open[address];
            socket->setProperty("address", address);
            connect(socket, &QObject::destroyed, this, [this, address] { release(address); });
            // Given up on (or failed) before it was encrypted, the socket goes with its count.
            const auto drop = [socket = static_cast<QSslSocket *>(socket)] {
                if (!socket->isEncrypted()) {
                    socket->abort();
                    socket->deleteLater();
                }
            };
            connect(socket, &QAbstractSocket::disconnected, socket, drop);
            connect(socket, &QAbstractSocket::errorOccurred, socket, drop);
            QTimer::singleShot(kHandshakeTimeoutMs, socket, drop);
        });
        m_tcp = std::move(ssl);
    } else {
        m_tcp = std::make_unique<CappedServer<QTcpServer>>(admit, response(kTooMany, "{}"));
    }
    m_tcp->setListenBacklogSize(kBacklog);
    m_tcp->setMaxPendingConnections(kBacklog);
    // With TLS a connection is pending only once its handshake is done.
    connect(m_tcp.get(), &QTcpServer::pendingConnectionAvailable, this, &Listener::accept);
    if (!m_tcp->listen(address, port))
        throw ListenError(QStringLiteral("cannot listen on %1:%2: %3")
                              .arg(address.toString())
                              .arg(port)
                              .arg(m_tcp->errorString())
                              .toStdString());
}

quint16 Listener::port() const
{
    return m_tcp ? m_tcp->serverPort() : 0;
}

void Listener::accept()
{
    while (QTcpSocket *socket = m_tcp->nextPendingConnection()) {
        // Race messages are small and wanted at once: no waiting to fill a segment.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Over TLS the connection was counted as it arrived.
        if (socket->property("address").isNull()) {
            const QString address = addressKey(socket->peerAddress());
            if (m_perAddress > 0 && m_open.value(address) >= m_perAddress) {
                answer(socket, kTooMany, "{}");
                continue;
            }
            // Counted until the socket goes, or once upgraded, its WebSocket.
            ++m_open[address];
            socket->setProperty("address", address);
            connect(socket, &QObject::destroyed, this, [this, address] { release(address); });
        }
        connect(socket, &QIODevice::readyRead, this, [this, socket] { route(socket); });
        QTimer::singleShot(kRequestTimeoutMs, socket, [socket] {
            if (!socket->property("routed").toBool())
                socket->abort();
        });
        route(socket);
    }
}

void Listener::route(QTcpSocket *socket)
{
    if (socket->property("routed").toBool())
        return;
    const QByteArray head = socket->peek(kMaxRequestHeader);
    if (!head.contains("\r\n\r\n")) {
        if (head.size() >= kMaxRequestHeader)
            answer(socket, "431 Request Header Fields Too Large", "{}");
        return;
    }
    socket->setProperty("routed", true);
    disconnect(socket, &QIODevice::readyRead, this, nullptr);
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QByteArray method = requestLine.value(0);
    QByteArray path = requestLine.value(1);
    path = path.left(path.indexOf('?') < 0 ? path.size() : path.indexOf('?'));
    if (method == "GET" && path == "/rennen/health") {
        answer(socket, "200 OK", "{\"online\":" + QByteArray::number(m_online()) + "}");
    } else if (method == "GET" && path == "/rennen/ws"
               && header(head, "upgrade").value_or(QByteArray()).toLower() != "websocket") {
        answer(socket, "426 Upgrade Required", "{}", "Upgrade: websocket\r\n");
    } else if (method == "GET" && path == "/rennen/ws" && !m_origins.isEmpty() && header(head, "origin")
               && !m_origins.contains(QString::fromUtf8(*header(head, "origin")))) {
        answer(socket, "403 Forbidden", "{}");
    } else if (method == "GET" && path == "/rennen/ws") {
        const QString key = peerKey(socket->peerAddress(), socket->peerPort());
        m_upgrading.insert(key, socket);
        connect(socket, &QObject::destroyed, this, [this, key] {
            if (m_upgrading.value(key).isNull())
                m_upgrading.remove(key);
        });
        disconnect(socket, &QTcpSocket::disconnected, socket, nullptr);
        socket->setParent(nullptr);
        m_ws.handleConnection(socket);
        // The request is already waiting in the socket: let the WebSocket server see it.
        QMetaObject::invokeMethod(socket, [socket] { emit socket->readyRead(); }, Qt::QueuedConnection);
    } else {
        answer(socket, "404 Not Found", "{}");
    }
}

void Listener::release(const QString &address)
{
    if (--m_open[address] <= 0)
        m_open.remove(address);
}

void Listener::upgraded()
{
    while (QWebSocket *socket = m_ws.nextPendingConnection()) {
        QTcpSocket *raw = m_upgrading.take(peerKey(socket->peerAddress(), socket->peerPort()));
        if (raw) {
            disconnect(raw, &QObject::destroyed, this, nullptr);
            const QString address = raw->property("address").toString();
            connect(socket, &QObject::destroyed, this, [this, address] { release(address); });
        }
        emit webSocket(socket, raw);
    }
}

} // namespace quendal::server
