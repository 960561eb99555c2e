/*
 * Collects the frames a WebSocket server sends as parsed JSON objects and hands them out by their
 * "t" field, in order of arrival within a type. Signal handlers append to one list while the
 * waiting methods run the Qt event loop until a condition holds or a deadline passes. Taking a
 * message only raises a count for its type, so a test may ask for types in another order than they
 * came. A separate helper makes a single HTTP GET.
 */
#include "server/TestClient.h"

#include <QJsonDocument>
#include <QSslConfiguration>
#include <QTcpSocket>
#include <QTest>

namespace quendal::server::testing {

TestClient::TestClient(const QUrl &url, bool trustAnyCertificate)
{
    if (trustAnyCertificate) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_socket.setSslConfiguration(tls);
    }
    QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString &text) {
        // Text that is not a JSON object still adds an entry, an empty one.
        received.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
    });
    QObject::connect(&m_socket, &QWebSocket::binaryMessageReceived, [this](const QByteArray &bytes) {
        ++binaryFrames;
        received.push_back(QJsonDocument::fromJson(bytes).object());
    });
    // Opened last, so the TLS settings and handlers are in place before the handshake.
    m_socket.open(url);
}

TestClient::TestClient(quint16 port)
    : TestClient(QUrl(QStringLiteral("ws://127.0.0.1:%1/rennen/ws").arg(port)))
{
}

TestClient::~TestClient()
{
    m_socket.abort();
}

bool TestClient::waitOpen(int ms)
{
    return QTest::qWaitFor([this] { return m_socket.state() == QAbstractSocket::ConnectedState; }, ms);
}

void TestClient::send(const QJsonObject &message)
{
    m_socket.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void TestClient::sendRaw(const QByteArray &bytes, bool binary)
{
    if (binary)
        m_socket.sendBinaryMessage(bytes);
    else
        m_socket.sendTextMessage(QString::fromUtf8(bytes));
}

const QJsonObject *TestClient::findUntaken(const QString &type) const
{
    // With "room", "race", "room" received and one "room" taken, skip is 1: the first is passed
    // over and the third entry returned.
    const auto taken = m_taken.find(type);
    std::size_t skip = taken == m_taken.end() ? 0 : taken->second;
    for (const QJsonObject &m : received) {
        if (m.value(QLatin1String("t")).toString() != type)
            continue;
        if (skip == 0)
            return &m;
        --skip;
    }
    return nullptr;
}

QJsonObject TestClient::next(const QString &type, int ms)
{
    if (!QTest::qWaitFor([&] { return findUntaken(type) != nullptr; }, ms))
        return {};
    // Copied, since a later frame may reallocate the list and leave the pointer dangling.
    const QJsonObject found = *findUntaken(type);
    ++m_taken[type];
    return found;
}

bool TestClient::has(const QString &type) const
{
    return findUntaken(type) != nullptr;
}

bool TestClient::waitClosed(int ms)
{
    return QTest::qWaitFor([this] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, ms);
}

std::pair<QByteArray, QByteArray> httpGet(quint16 port, const QByteArray &path)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray response;
    (void)QTest::qWaitFor([&] {
        // Reads until the server closes the connection or five seconds pass; Content-Length is not
        // consulted.
        response += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    }, 5000);
    response += socket.readAll();
    return {response.left(response.indexOf("\r\n")), response.mid(response.indexOf("\r\n\r\n") + 4)};
}

} // namespace quendal::server::testing
