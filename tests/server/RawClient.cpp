#include "server/RawClient.h"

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
        const QByteArray head = m_socket.peek(10);
        if (head.size() < 2)
            return false;
        qint64 length = head[1] & 0x7f;
        int offset = 2;
        if (length == 126) {
            length = (quint8(head[2]) << 8) | quint8(head[3]);
            offset = 4;
        } else if (length == 127) {
            length = 0;
            for (int i = 2; i < 10; ++i)
                length = (length << 8) | quint8(head[i]);
            offset = 10;
        }
        if (m_socket.bytesAvailable() < offset + length)
            return false;
        payload = m_socket.read(offset + length).mid(offset);
        return true;
    }, ms);
    return payload;
}

void RawClient::sendText(const QByteArray &payload, bool masked)
{
    QByteArray frame;
    frame.append(char(0x81)); // the whole message, text
    const char mask = masked ? char(0x80) : char(0);
    if (payload.size() < 126) {
        frame.append(char(mask | char(payload.size())));
    } else {
        frame.append(char(mask | 126));
        frame.append(char((payload.size() >> 8) & 0xff));
        frame.append(char(payload.size() & 0xff));
    }
    if (!masked) {
        m_socket.write(frame + payload);
        return;
    }
    const char key[4] = {0x12, 0x34, 0x56, 0x78};
    frame.append(key, 4);
    for (int i = 0; i < payload.size(); ++i)
        frame.append(char(payload[i] ^ key[i % 4]));
    m_socket.write(frame);
}

} // namespace quendal::server::testing
