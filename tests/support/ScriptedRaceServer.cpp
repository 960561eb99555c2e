/*
 * Plays the server side of WebSocket by hand over plain TCP, so that a test decides each fault.
 * accept() numbers a new socket and hooks up read(), which collects bytes in that connection's
 * buffer, answers the HTTP upgrade once and then lets frames() cut complete frames out of the
 * buffer. Messages go to `received` and then to onMessage; the send methods and close() go out
 * through write(). Everything runs on the event loop, so a test has to keep it turning, as the two
 * wait methods do.
 */
#include "support/ScriptedRaceServer.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QTest>
#include <QtEndian>

namespace quendal::testing {

namespace {

// The WebSocket opcodes (RFC 6455), held in the low four bits of a frame's first byte.
constexpr quint8 kText = 0x1, kBinary = 0x2, kClose = 0x8, kPing = 0x9, kPong = 0xA;

} // namespace

ScriptedRaceServer::ScriptedRaceServer()
{
    connect(&m_server, &QTcpServer::newConnection, this, &ScriptedRaceServer::accept);
    // Port 0 lets the system pick a free port, which url() then reads back.
    m_server.listen(QHostAddress::LocalHost, 0);
}

ScriptedRaceServer::~ScriptedRaceServer()
{
    for (Connection &c : m_connections)
        if (c.socket)
            c.socket->abort();
}

QUrl ScriptedRaceServer::url() const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1/rennen/ws").arg(m_server.serverPort()));
}

// Tells the TCP state alone: it is already true before the handshake is done. An unknown number
// throws, from at().
bool ScriptedRaceServer::isOpen(int connection) const
{
    const Connection &c = m_connections.at(std::size_t(connection));
    return c.socket && c.socket->state() == QAbstractSocket::ConnectedState;
}

bool ScriptedRaceServer::waitForConnections(int n, int ms)
{
    return QTest::qWaitFor([&] {
        // Entries are never erased, so a connection that has since closed still counts towards n.
        return std::count_if(m_connections.begin(), m_connections.end(), [](const Connection &c) { return c.upgraded; }) >= n;
    }, ms);
}

bool ScriptedRaceServer::waitForMessages(std::size_t n, int ms)
{
    return QTest::qWaitFor([&] { return received.size() >= n; }, ms);
}

void ScriptedRaceServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        const int index = int(m_connections.size());
        m_connections.push_back({socket, {}, false});
        // The lambda keeps the index, not a reference: a later push_back may move the vector's
        // elements.
        connect(socket, &QIODevice::readyRead, this, [this, index] { read(index); });
    }
}

void ScriptedRaceServer::read(int connection)
{
    Connection &c = m_connections[std::size_t(connection)];
    c.buffer += c.socket->readAll();
    // Bytes that came behind the upgrade request stay in the buffer, so frames() runs at once and
    // does not wait for another readyRead.
    if (!c.upgraded && !handshake(c))
        return;
    frames(connection);
}

// False while the blank line that ends the request is still to come; the buffer is then left as it
// is. The accept value is the one RFC 6455 prescribes: SHA-1 over the client's key and a fixed
// GUID, in base64. A client checks it and refuses any other.
bool ScriptedRaceServer::handshake(Connection &c)
{
    const qsizetype end = c.buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    QByteArray key;
    for (const QByteArray &line : c.buffer.left(end).split('\n'))
        if (line.toLower().startsWith("sec-websocket-key:"))
            key = line.mid(line.indexOf(':') + 1).trimmed();
    c.buffer.remove(0, end + 4);
    const QByteArray accept =
        QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
    c.socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                    "Sec-WebSocket-Accept: " + accept + "\r\n\r\n");
    c.upgraded = true;
    return true;
}

// Takes frames until the buffer holds no whole one; a partial frame stays for the next read(). A
// masked frame with 5 bytes of payload has its mask at 2 and its payload at 6, so it needs 11
// bytes.
void ScriptedRaceServer::frames(int connection)
{
    Connection &c = m_connections[std::size_t(connection)];
    for (;;) {
        if (c.buffer.size() < 2)
            return;
        const auto *b = reinterpret_cast<const quint8 *>(c.buffer.constData());
        const quint8 opcode = b[0] & 0x0F;
        const bool masked = b[1] & 0x80;
        qint64 length = b[1] & 0x7F;
        qsizetype at = 2;
        if (length == 126) {
            if (c.buffer.size() < 4)
                return;
            length = qFromBigEndian<quint16>(b + 2);
            at = 4;
        } else if (length == 127) {
            if (c.buffer.size() < 10)
                return;
            length = qint64(qFromBigEndian<quint64>(b + 2));
            at = 10;
        }
        const qsizetype maskAt = at;
        if (masked)
            at += 4;
        if (c.buffer.size() < at + length)
            return;
        QByteArray payload = c.buffer.mid(at, length);
        // The mask is read from the buffer, so this must come before the remove() below.
        if (masked)
            for (qsizetype i = 0; i < payload.size(); ++i)
                payload[i] = char(payload[i] ^ c.buffer[maskAt + (i % 4)]);
        c.buffer.remove(0, at + length);
        // Continuation frames are not expected from a race client: every message is one frame.
        if (opcode == kText || opcode == kBinary) {
            received.push_back({connection, QJsonDocument::fromJson(payload).object(), payload});
            if (onMessage)
                onMessage(connection, received.back().message);
        } else if (opcode == kPing) {
            ++pingsSeen;
            if (answerPings)
                write(connection, kPong, payload);
        } else if (opcode == kClose) {
            // Echoes the status code, the first two bytes of the payload, without the reason text.
            // disconnectFromHost() still sends what is waiting to be written.
            write(connection, kClose, payload.left(2));
            c.socket->disconnectFromHost();
            return;
        }
    }
}

// Writes one unmasked frame with the final bit (0x80) set. Lengths up to 125 fit the second byte;
// 300 becomes 126, 0x01, 0x2C; from 65536 on, 127 and eight bytes follow, highest first.
void ScriptedRaceServer::write(int connection, quint8 opcode, const QByteArray &payload)
{
    Connection &c = m_connections.at(std::size_t(connection));
    if (!c.socket)
        return;
    QByteArray head;
    head.append(char(0x80 | opcode));
    if (payload.size() < 126) {
        head.append(char(payload.size()));
    } else if (payload.size() <= 0xFFFF) {
        head.append(char(126));
        head.append(char((payload.size() >> 8) & 0xFF)).append(char(payload.size() & 0xFF));
    } else {
        head.append(char(127));
        for (int shift = 56; shift >= 0; shift -= 8)
            head.append(char((quint64(payload.size()) >> shift) & 0xFF));
    }
    c.socket->write(head + payload);
}

void ScriptedRaceServer::sendJson(int connection, const QJsonObject &message)
{
    sendText(connection, QJsonDocument(message).toJson(QJsonDocument::Compact));
}

void ScriptedRaceServer::sendText(int connection, const QByteArray &utf8)
{
    write(connection, kText, utf8);
}

void ScriptedRaceServer::sendBinary(int connection, const QByteArray &bytes)
{
    write(connection, kBinary, bytes);
}

// The two quotes count towards n, hence n - 2 blanks; n must be at least 2.
void ScriptedRaceServer::sendFrameOfSize(int connection, qint64 n)
{
    QByteArray payload("\"");
    payload += QByteArray(n - 2, ' ');
    payload += '"';
    write(connection, kText, payload);
}

// Sends the close frame, the code's high byte first (1001 is 0x03 0xE9), and leaves the socket
// open.
void ScriptedRaceServer::close(int connection, quint16 code)
{
    QByteArray payload;
    payload.append(char(code >> 8)).append(char(code & 0xFF));
    write(connection, kClose, payload);
}

void ScriptedRaceServer::drop(int connection)
{
    if (QTcpSocket *socket = m_connections.at(std::size_t(connection)).socket)
        socket->abort();
}

} // namespace quendal::testing
