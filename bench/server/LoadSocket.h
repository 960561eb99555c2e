#pragma once
// A WebSocket client on a plain TCP socket for the load benchmarks: it binds to a source address
// of its choosing (127.0.0.2, 127.0.0.3 … reach a server on 127.0.0.1, each an address of its
// own to the server's per-address cap), and can stop reading, as an attacker does. Frames are
// parsed as they arrive; pings are answered. Lives on the thread that made it.
#include <chrono>
#include <functional>

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>

namespace quendal::bench {

// Monotonic nanoseconds, the same clock on every thread.
inline qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class LoadSocket {
public:
    LoadSocket();
    LoadSocket(const LoadSocket &) = delete;
    LoadSocket &operator=(const LoadSocket &) = delete;

    // Connects from source to 127.0.0.1:port and sends the upgrade request.
    void open(const QHostAddress &source, quint16 port);
    // A masked text frame; nothing when the socket is not open.
    void send(const QByteArray &text);
    // From now on nothing is read: what the server sends piles up in the server.
    void stopReading();
    void abort();
    bool isOpen() const { return m_upgraded && m_socket.state() == QAbstractSocket::ConnectedState; }
    // Nanoseconds from open() to the server's 101, of the last opening.
    qint64 handshakeNs() const { return m_handshakeNs; }

    std::function<void()> onOpen;                 // the upgrade was answered 101
    std::function<void(const QByteArray &)> onText;
    std::function<void()> onClosed;               // closed, refused or answered otherwise (429 …)

private:
    void readable();
    void parseFrames();
    void closed();
    void frame(quint8 opcode, const QByteArray &payload);
    void sendFrame(quint8 opcode, const QByteArray &payload);

    QTcpSocket m_socket;
    QByteArray m_in;
    QByteArray m_fragments;
    bool m_upgraded = false;
    bool m_reading = true;
    bool m_closedTold = false;
    qint64 m_openedAt = 0;
    qint64 m_handshakeNs = 0;
};

} // namespace quendal::bench
