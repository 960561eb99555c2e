/*
 * Speaks just enough WebSocket over a QTcpSocket to load a server. Once connected it writes the
 * upgrade request; readable() gathers bytes until the 101 answer is complete, then parseFrames()
 * cuts frames from the same buffer and frame() hands them to onText or answers them. Failures and
 * disconnects end in closed(), where m_closedTold keeps onClosed to one call per opening.
 */
#include "bench/server/LoadSocket.h"

#include "tests/support/WebSocketFrame.h"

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
    // A refused connection never emits disconnected, so the error is its only sign.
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
    // Cleared only after abort(), which can emit disconnected before it returns.
    m_closedTold = false;
    // 0 means no limit, undoing the one byte stopReading() may have set.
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
    // Without a limit Qt goes on draining the kernel into its own buffer, even if nobody calls
    // readAll().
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
        // Bytes behind the blank line are frames that came with the answer, so they stay for
        // parseFrames().
        m_in.remove(0, end + 4);
        if (onOpen)
            onOpen();
    }
    parseFrames();
}

void LoadSocket::parseFrames()
{
    // Checked for every frame, as onText may call stopReading().
    while (m_reading) {
        const auto next = testing::serverFrame(m_in);
        if (!next)
            return;
        m_in.remove(0, qsizetype(next->size));
        const quint8 opcode = next->first & 0x0f;
        const bool fin = next->first & 0x80;
        // A text in two parts starts with byte 0x01 and ends with 0x80: both payloads are joined
        // and delivered at the second. Control frames (0x8 and up) may come between and leave
        // m_fragments alone.
        if (opcode == 0x0 || (!fin && opcode < 0x8)) {
            m_fragments += next->payload;
            if (fin) {
                const QByteArray whole = m_fragments;
                m_fragments.clear();
                frame(0x1, whole);
            }
        } else {
            frame(opcode, next->payload);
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
    m_socket.write(testing::clientFrame(opcode, payload));
}

void LoadSocket::closed()
{
    if (m_closedTold)
        return;
    // Set before the callback, since onClosed may call open(), which clears it for the new
    // connection.
    m_closedTold = true;
    m_upgraded = false;
    if (onClosed)
        onClosed();
}

} // namespace quendal::bench
