#pragma once
// Makes small M4A (AAC in MPEG-4) files in memory for the reference-voice fixtures, with the
// app's encoder at 64 kbit/s per channel; the first channel carries the given samples, further
// channels silence.
#include <vector>

#include <QByteArray>

namespace quendal::test {

QByteArray encodeM4a(const std::vector<float> &samples, int sampleRate, int channels = 1);

} // namespace quendal::test
