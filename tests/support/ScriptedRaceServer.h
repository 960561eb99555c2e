#pragma once
// A race server double for client tests that need a fault the real server never makes: it
// speaks WebSocket framing itself on a free 127.0.0.1 port (path /rennen/ws), keeps every
// message the client sends, and does only what the test tells it: stay silent, withhold pongs,
// send unreadable or oversized frames, answer with any JSON (a definition from a newer app), close
// with a code or cut the connection.
//
//   ScriptedRaceServer double_;
//   double_.onMessage = [&](int c, const QJsonObject &m) { if (m["t"] == "join") double_.sendJson(c, room); };
//   client.open(double_.url());  …  double_.answerPings = false;  double_.sendFrameOfSize(0, 5 << 20);
#include <functional>
#include <vector>

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace quendal::testing {

class ScriptedRaceServer final : public QObject {
    Q_OBJECT
public:
    ScriptedRaceServer();
    ~ScriptedRaceServer() override;

    // ws://127.0.0.1:<port>/rennen/ws
    QUrl url() const;
    // Connections in the order they came (closed ones keep their number).
    int connections() const { return int(m_connections.size()); }
    bool isOpen(int connection) const;
    // Waits on the event loop until n connections finished their handshake.
    bool waitForConnections(int n, int ms = 10'000);
    // Waits until n messages arrived (over all connections).
    bool waitForMessages(std::size_t n, int ms = 10'000);

    // Messages the clients sent, in order, with their connection.
    struct Received {
        int connection;
        QJsonObject message;  // empty when the frame was no JSON object
        QByteArray raw;
    };
    std::vector<Received> received;
    // Called for every message a client sends (after it is recorded).
    std::function<void(int connection, const QJsonObject &message)> onMessage;
    // Answer the client's pings (true) or let them go unanswered.
    bool answerPings = true;
    int pingsSeen = 0;

    void sendJson(int connection, const QJsonObject &message);
    void sendText(int connection, const QByteArray &utf8);
    void sendBinary(int connection, const QByteArray &bytes);
    // A text frame of exactly n bytes of payload (a JSON string padded with blanks).
    void sendFrameOfSize(int connection, qint64 n);
    void close(int connection, quint16 code);
    // Cuts the TCP connection without a closing handshake.
    void drop(int connection);

private:
    struct Connection {
        QPointer<QTcpSocket> socket;
        QByteArray buffer;
        bool upgraded = false;
    };

    void accept();
    void read(int connection);
    bool handshake(Connection &c);
    void frames(int connection);
    void write(int connection, quint8 opcode, const QByteArray &payload);

    QTcpServer m_server;
    std::vector<Connection> m_connections;
};

} // namespace quendal::testing
