#pragma once
// A WebSocket client made of a plain TCP socket, for what a well-behaved client never does: not
// reading what the server sends, unmasked frames, requests with headers of the test's choosing.
#include <QByteArray>
#include <QTcpSocket>

namespace quendal::server::testing {

class RawClient {
public:
    explicit RawClient(quint16 port);

    // Sends the upgrade request (with the extra header lines, each ending in \r\n) and waits for
    // the answer's head; returns its status line, empty when none came.
    QByteArray upgrade(const QByteArray &extraHeaders = {}, int ms = 5000);
    // One text frame, masked as a client must mask it, or not.
    void sendText(const QByteArray &payload, bool masked = true);
    // The payload of the next frame from the server, empty when none came in time.
    QByteArray readFrame(int ms = 5000);
    // From now on nothing more is read from the socket: what the server sends piles up.
    void stopReading() { m_socket.setReadBufferSize(1); }
    bool isConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    QTcpSocket &socket() { return m_socket; }

private:
    QTcpSocket m_socket;
};

} // namespace quendal::server::testing
