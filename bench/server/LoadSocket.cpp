#include "bench/server/LoadSocket.h"

namespace quendal::bench {

LoadSocket::LoadSocket()
{
    QObject::connect(&m_socket, &QTcpSocket::connected, [this] {
        m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_socket.write("GET /rennen/ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    });
    QObject::connect(&m_socket, &QIODevice::readyRead, [this] { readable(); });
    QObject::connect(&m_socket, &QAbstractSocket::disconnected, [this] { closed(); });
    QObject::connect(&m_socket, &QAbstractSocket::errorOccurred, [this](QAbstractSocket::SocketError) {
        if (m_socket.state() != QAbstractSocket::ConnectedState)
            closed();
    });
}

void LoadSocket::open(const QHostAddress &source, quint16 port)
{
    m_closedTold = true; // the old connection's end is nobody's news
    m_socket.abort();
    m_in.clear();
    m_fragments.clear();
    m_upgraded = false;
    m_reading = true;
    m_closedTold = false;
    m_socket.setReadBufferSize(0);
    m_openedAt = nowNs();
    m_socket.bind(source, 0);
    m_socket.connectToHost(QHostAddress::LocalHost, port);
}

void LoadSocket::send(const QByteArray &text)
{
    if (isOpen())
        sendFrame(0x1, text);
}

void LoadSocket::stopReading()
{
    m_reading = false;
    m_socket.setReadBufferSize(1);
    // A small receive window: what the client leaves unread stays in the server, not the kernels.
    m_socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
}

void LoadSocket::abort()
{
    m_closedTold = true; // asked for: nobody needs telling
    m_socket.abort();
}

void LoadSocket::readable()
{
    if (!m_reading)
        return;
    m_in += m_socket.readAll();
    if (!m_upgraded) {
        const int end = m_in.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        if (!m_in.startsWith("HTTP/1.1 101")) {
            m_socket.abort();
            closed();
            return;
        }
        m_upgraded = true;
        m_handshakeNs = nowNs() - m_openedAt;
        m_in.remove(0, end + 4);
        if (onOpen)
            onOpen();
    }
    parseFrames();
}

void LoadSocket::parseFrames()
{
    // Server frames are not masked.
    while (m_reading && m_in.size() >= 2) {
        const quint8 first = quint8(m_in[0]);
        qint64 length = quint8(m_in[1]) & 0x7f;
        int offset = 2;
        if (length == 126) {
            if (m_in.size() < 4)
                return;
            length = (quint8(m_in[2]) << 8) | quint8(m_in[3]);
            offset = 4;
        } else if (length == 127) {
            if (m_in.size() < 10)
                return;
            length = 0;
            for (int i = 2; i < 10; ++i)
                length = (length << 8) | quint8(m_in[i]);
            offset = 10;
        }
        if (m_in.size() < offset + length)
            return;
        const QByteArray payload = m_in.mid(offset, int(length));
        m_in.remove(0, offset + int(length));
        const quint8 opcode = first & 0x0f;
        const bool fin = first & 0x80;
        if (opcode == 0x0 || (!fin && opcode < 0x8)) {
            m_fragments += payload;
            if (fin) {
                const QByteArray whole = m_fragments;
                m_fragments.clear();
                frame(0x1, whole);
            }
        } else {
            frame(opcode, payload);
        }
    }
}

void LoadSocket::frame(quint8 opcode, const QByteArray &payload)
{
    if (opcode == 0x1 || opcode == 0x2) {
        if (onText)
            onText(payload);
    } else if (opcode == 0x9) {
        sendFrame(0xA, payload);
    } else if (opcode == 0x8) {
        m_socket.disconnectFromHost();
    }
}

void LoadSocket::sendFrame(quint8 opcode, const QByteArray &payload)
{
    QByteArray frame;
    frame.reserve(payload.size() + 14);
    frame.append(char(0x80 | opcode));
    if (payload.size() < 126) {
        frame.append(char(0x80 | payload.size()));
    } else if (payload.size() < 65536) {
        frame.append(char(0x80 | 126));
        frame.append(char((payload.size() >> 8) & 0xff));
        frame.append(char(payload.size() & 0xff));
    } else {
        frame.append(char(0x80 | 127));
        for (int shift = 56; shift >= 0; shift -= 8)
            frame.append(char((qint64(payload.size()) >> shift) & 0xff));
    }
    static const char key[4] = {0x37, 0x1d, 0x5a, 0x62};
    frame.append(key, 4);
    for (int i = 0; i < payload.size(); ++i)
        frame.append(char(payload[i] ^ key[i % 4]));
    m_socket.write(frame);
}

void LoadSocket::closed()
{
    if (m_closedTold)
        return;
    m_closedTold = true;
    m_upgraded = false;
    if (onClosed)
        onClosed();
}

} // namespace quendal::bench
