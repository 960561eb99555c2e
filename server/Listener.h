#pragma once
// The server's one port: reads the HTTP request of every new connection, answers
// "GET /rennen/health" itself with {"online": n}, hands WebSocket upgrades on "/rennen/ws" to the
// WebSocket server, and answers anything else with 404 (a plain GET of the race path with 426, an
// origin not allowed with 403). It caps the connections of one address: more are answered 429 and
// closed. With a certificate and key it speaks TLS.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

namespace quendal::server {

class ListenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Listener final : public QObject {
    Q_OBJECT
public:
    // online gives the number the health answer reports. perAddress caps the open connections of
    // one address (0: no cap); origins, when any, are the only browser origins let in (a request
    // without an Origin header, as the app sends it, always is).
    Listener(std::function<int()> online, int perAddress, QStringList origins, QObject *parent = nullptr);
    ~Listener() override;

    // Throws ListenError when the address cannot be bound. Port 0 picks a free one.
    void listen(const QHostAddress &address, quint16 port, const std::optional<QSslConfiguration> &tls);
    quint16 port() const;

signals:
    // A WebSocket after its handshake, with the TCP socket it runs on.
    void webSocket(QWebSocket *socket, QTcpSocket *raw);

private:
    void accept();
    void route(QTcpSocket *socket);
    void upgraded();
    void release(const QString &address);

    std::function<int()> m_online;
    int m_perAddress;
    QStringList m_origins;
    QHash<QString, int> m_open; // open connections by address (an IPv6 address by its /64)
    std::unique_ptr<QTcpServer> m_tcp;
    QWebSocketServer m_ws;
    QHash<QString, QPointer<QTcpSocket>> m_upgrading; // by peer address and port
};

} // namespace quendal::server
