/*
 * Speaks WebSocket by hand over a TCP socket: the constructor starts the connection, upgrade must
 * then complete it and consume the answer's head, and only after that can readFrame find where
 * frames begin.
 */
#include "server/RawClient.h"

#include "support/WebSocketFrame.h"

#include <QTest>

namespace quendal::server::testing {

RawClient::RawClient(quint16 port)
{
    m_socket.connectToHost(QHostAddress::LocalHost, port);
}

QByteArray RawClient::upgrade(const QByteArray &extraHeaders, int ms)
{
    if (!m_socket.waitForConnected(ms))
        return {};
    m_socket.write("GET /rennen/ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                   "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
                   + extraHeaders + "\r\n");
    // Only the head is taken: frames that follow it stay in the socket.
    QByteArray head;
    (void)QTest::qWaitFor([&] {
        while (!head.endsWith("\r\n\r\n") && m_socket.bytesAvailable() > 0)
            head += m_socket.read(1);
        return head.endsWith("\r\n\r\n") || m_socket.state() != QAbstractSocket::ConnectedState;
    }, ms);
    return head.left(head.indexOf("\r\n"));
}

QByteArray RawClient::readFrame(int ms)
{
    QByteArray payload;
    (void)QTest::qWaitFor([&] {
        // Peeking leaves an incomplete frame in the socket, so the next poll sees it again with
        // the bytes that came since.
        const auto frame = quendal::testing::serverFrame(m_socket.peek(m_socket.bytesAvailable()));
        if (!frame)
            return false;
        // Only now is the frame taken off, leaving those behind it for the next call.
        m_socket.read(frame->size);
        payload = frame->payload;
        return true;
    }, ms);
    return payload;
}

void RawClient::sendText(const QByteArray &payload, bool masked)
{
    m_socket.write(quendal::testing::clientFrame(0x1, payload, masked)); // the whole message, text
}

} // namespace quendal::server::testing
