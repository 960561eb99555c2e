#pragma once
// A race client for the loopback tests: a QWebSocket that keeps every message the server sends
// and waits (on the event loop, with a deadline) for the next one of a type.
#include <map>
#include <utility>
#include <vector>

#include <QJsonObject>
#include <QUrl>
#include <QWebSocket>

namespace quendal::server::testing {

class TestClient {
public:
    // trustAnyCertificate: wss:// to a server with a self-signed certificate.
    explicit TestClient(const QUrl &url, bool trustAnyCertificate = false);
    explicit TestClient(quint16 port);
    ~TestClient();

    bool waitOpen(int ms = 10'000);
    void send(const QJsonObject &message);
    void sendRaw(const QByteArray &bytes, bool binary = false);
    // The next message of the type not taken yet, or an empty object after the deadline.
    QJsonObject next(const QString &type, int ms = 10'000);
    // Whether a message of the type arrived that was not taken yet (no waiting).
    bool has(const QString &type) const;
    bool waitClosed(int ms = 10'000);
    int closeCode() const { return int(m_socket.closeCode()); }
    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    void abort() { m_socket.abort(); }
    QWebSocket &socket() { return m_socket; }

    std::vector<QJsonObject> received;
    int binaryFrames = 0;

private:
    const QJsonObject *findUntaken(const QString &type) const;

    QWebSocket m_socket;
    std::map<QString, std::size_t> m_taken;
};

// One HTTP GET on a plain socket: the status line and the body.
std::pair<QByteArray, QByteArray> httpGet(quint16 port, const QByteArray &path);

} // namespace quendal::server::testing
