#pragma once
// Writes takes as the recorder does: WAVE, 32-bit float samples, 16 kHz, one channel. The
// samples are silence; the file is extended rather than filled, so long takes cost no disk.
#include <cmath>
#include <cstdint>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace quendal::testing {

inline constexpr int kTakeSampleRate = 16000;
inline constexpr qint64 kTakeHeaderBytes = 44;

// The size of a take's file of that many seconds.
inline qint64 takeFileBytes(double seconds)
{
    return kTakeHeaderBytes + 4 * qint64(std::llround(seconds * kTakeSampleRate));
}

inline bool writeTake(const QString &path, double seconds)
{
    const qint64 samples = std::llround(seconds * kTakeSampleRate);
    const quint32 dataBytes = quint32(samples * 4);
    QByteArray header;
    auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            header.append(char((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](quint16 v) {
        header.append(char(v & 0xFF));
        header.append(char(v >> 8));
    };
    header.append("RIFF");
    u32(36 + dataBytes);
    header.append("WAVEfmt ");
    u32(16);
    u16(3); // IEEE float
    u16(1); // mono
    u32(kTakeSampleRate);
    u32(kTakeSampleRate * 4); // bytes per second
    u16(4);                   // block align
    u16(32);                  // bits per sample
    header.append("data");
    u32(dataBytes);

    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(header) == header.size()
        && file.resize(kTakeHeaderBytes + qint64(dataBytes));
}

} // namespace quendal::testing
