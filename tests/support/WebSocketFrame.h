#pragma once
// WebSocket frames as a client on a plain TCP socket writes and reads them: the raw test client
// and the load benchmark's sockets share this, so both speak the same framing.
#include <optional>

#include <QByteArray>

namespace quendal::testing {

// One whole frame of `opcode` as a client sends it: masked, as a client must, unless told not to.
inline QByteArray clientFrame(quint8 opcode, const QByteArray &payload, bool masked = true)
{
    QByteArray frame;
    frame.reserve(payload.size() + 14);
    frame.append(char(0x80 | opcode));
    const char mask = masked ? char(0x80) : char(0);
    if (payload.size() < 126) {
        frame.append(char(mask | char(payload.size())));
    } else if (payload.size() < 65536) {
        frame.append(char(mask | 126));
        frame.append(char((payload.size() >> 8) & 0xff));
        frame.append(char(payload.size() & 0xff));
    } else {
        frame.append(char(mask | 127));
        for (int shift = 56; shift >= 0; shift -= 8)
            frame.append(char((qint64(payload.size()) >> shift) & 0xff));
    }
    if (!masked)
        return frame + payload;
    static const char key[4] = {0x37, 0x1d, 0x5a, 0x62};
    frame.append(key, 4);
    for (int i = 0; i < payload.size(); ++i)
        frame.append(char(payload[i] ^ key[i % 4]));
    return frame;
}

// The first frame a server sent (server frames are not masked), once `buffer` holds all of it.
struct ServerFrame {
    quint8 first = 0; // FIN and opcode
    QByteArray payload;
    qint64 size = 0; // bytes of the buffer it took
};

inline std::optional<ServerFrame> serverFrame(const QByteArray &buffer)
{
    if (buffer.size() < 2)
        return std::nullopt;
    qint64 length = quint8(buffer[1]) & 0x7f;
    int offset = 2;
    if (length == 126) {
        if (buffer.size() < 4)
            return std::nullopt;
        length = (quint8(buffer[2]) << 8) | quint8(buffer[3]);
        offset = 4;
    } else if (length == 127) {
        if (buffer.size() < 10)
            return std::nullopt;
        length = 0;
        for (int i = 2; i < 10; ++i)
            length = (length << 8) | quint8(buffer[i]);
        offset = 10;
    }
    if (buffer.size() < offset + length)
        return std::nullopt;
    return ServerFrame{quint8(buffer[0]), buffer.mid(offset, qsizetype(length)), offset + length};
}

} // namespace quendal::testing
