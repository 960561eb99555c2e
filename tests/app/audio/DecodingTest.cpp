/*
 * Checks resampleMono and decodeM4a against computed sine waves. Resampling is compared in length
 * and then sample by sample with a tone made directly at the target rate. The decoder gets a tone
 * encoded in memory by the M4A fixture; AAC is lossy, so its pitch is estimated from zero
 * crossings instead of comparing samples. Foreign bytes and damaged copies of that same file must
 * end in AudioDecodeError.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "app/audio/M4aDecoder.h"
#include "app/audio/Resampler.h"
#include "tests/app/audio/AudioTestSignals.h"
#include "tests/app/audio/M4aFixture.h"

using namespace quendal;
using quendal::test::bytesOf;

TEST(Resampler, LengthIsTheTruncatedRatioAndTheSignalStaysInPlace)
{
    struct Case {
        int count, from, to;
        std::size_t expected;
    };
    // The expected length is count * to / from with the fraction dropped: 7 samples give 2.54, so
    // 2, and 2 samples give 0.73, so none.
    const Case cases[] = {{44100, 44100, 16000, 16000}, {48000, 48000, 16000, 16000}, {22050, 22050, 16000, 16000},
                          {1000, 8000, 16000, 2000},    {7, 44100, 16000, 2},         {2, 44100, 16000, 0}};
    for (const auto &c : cases) {
        const auto out = resampleMono(test::sine(300, c.count, c.from), c.from, c.to);
        EXPECT_EQ(out.size(), c.expected) << c.count << " at " << c.from;
    }
    // A 300 Hz tone keeps its frequency and phase: compare with the tone made at 16 kHz.
    const auto out = resampleMono(test::sine(300, 48000, 48000), 48000, 16000);
    const auto reference = test::sine(300, 16000, 16000);
    double worst = 0;
    // Leaves out 200 samples at each end, where the resampler lacks neighbours on one side.
    for (std::size_t i = 200; i < 15800; ++i)
        worst = std::max(worst, static_cast<double>(std::abs(out[i] - reference[i])));
    EXPECT_LT(worst, 0.02);
    // Nothing to do: unchanged.
    const std::vector<float> few{0.1f, 0.2f};
    // A source rate of 0 returns the input unchanged.
    EXPECT_EQ(resampleMono(few, 0, 16000), few);
    EXPECT_EQ(resampleMono(few, 16000, 16000), few);
    EXPECT_TRUE(resampleMono({}, 44100, 16000).empty());
}

TEST(M4aDecoder, DecodesFromMemoryAndRefusesWhatIsNotAnMpeg4AudioFile)
{
    const auto tone = test::sine(440, 16000, 16000, 0.5);
    const QByteArray file = test::encodeM4a(tone, 16000);
    const DecodedAudio decoded = decodeM4a(bytesOf(file));
    EXPECT_EQ(decoded.sampleRate, 16000);
    EXPECT_NEAR(static_cast<double>(decoded.samples.size()), 16000.0, 1.0) << "encoder priming is trimmed";
    EXPECT_NEAR(test::crossingsPerSecond(decoded.samples, 1000, 15000), 440.0, 10.0);

    // The last two are a valid file cut to its first third and one without its first 7 bytes,
    // which shifts every box header.
    const QByteArray notAudio[] = {
        QByteArray(),
        QByteArray("RIFF....WAVEfmt "),
        QByteArray(4096, '\0'),
        file.left(file.size() / 3),
        file.mid(7),
    };
    for (const auto &bytes : notAudio)
        EXPECT_THROW(decodeM4a(bytesOf(bytes)), AudioDecodeError) << bytes.size();
}
