#include "server/TestClient.h"

#include <QJsonDocument>
#include <QSslConfiguration>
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
        received.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
    });
    QObject::connect(&m_socket, &QWebSocket::binaryMessageReceived, [this](const QByteArray &bytes) {
        ++binaryFrames;
        received.push_back(QJsonDocument::fromJson(bytes).object());
    });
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

} // namespace quendal::server::testing
