#pragma once
// Makes small M4A (AAC in MPEG-4) files in memory for the reference-voice fixtures, with the
// app's encoder at 64 kbit/s per channel; the first channel carries the given samples, further
// channels silence.
#include <cstddef>
#include <span>
#include <vector>

#include <QByteArray>

namespace quendal::test {

QByteArray encodeM4a(const std::vector<float> &samples, int sampleRate, int channels = 1);

// A file in memory as the decoders take it.
inline std::span<const std::byte> bytesOf(const QByteArray &b)
{
    return {reinterpret_cast<const std::byte *>(b.constData()), static_cast<std::size_t>(b.size())};
}

} // namespace quendal::test
