/*
 * Encodes test samples to M4A through the app's encoder.
 */
#include "tests/app/audio/M4aFixture.h"

#include "app/audio/M4aEncoder.h"

namespace quendal::test {

QByteArray encodeM4a(const std::vector<float> &samples, int sampleRate, int channels)
{
    // Qualified because this function's own name hides the app's encoder.
    return quendal::encodeM4a(samples, sampleRate, channels, 64000 * channels);
}

} // namespace quendal::test
