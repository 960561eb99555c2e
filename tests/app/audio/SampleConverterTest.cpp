// Conversion of input PCM to 16 kHz mono float: rates, channel counts, sample types, and
// buffers of any size joining without a seam.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "app/audio/SampleConverter.h"

using namespace quendal;

namespace {

QAudioFormat format(int rate, int channels, QAudioFormat::SampleFormat type)
{
    QAudioFormat f;
    f.setSampleRate(rate);
    f.setChannelCount(channels);
    f.setSampleFormat(type);
    return f;
}

// Sample i of a sine at the given rate. The generated input and the expected output both come from
// this formula, the first at the input's rate and the second at 16000, so a correct conversion
// maps one onto the other.
double sine(double hz, double rate, std::size_t i, double amplitude) { return amplitude * std::sin(2 * M_PI * hz * double(i) / rate); }

// Interleaved frames of a tone in the given format, every channel the same.
QByteArray tonePcm(const QAudioFormat &f, std::size_t frames, double hz, double amplitude)
{
    QByteArray bytes;
    for (std::size_t i = 0; i < frames; ++i) {
        const double v = sine(hz, f.sampleRate(), i, amplitude);
        for (int c = 0; c < f.channelCount(); ++c) {
            switch (f.sampleFormat()) {
            // Unsigned 8-bit audio has its silence at 128, so v = 0.5 becomes 191.5 and is rounded
            // to 192.
            case QAudioFormat::UInt8: bytes.append(char(quint8(std::lround(128 + 127 * v)))); break;
            case QAudioFormat::Int16: {
                const qint16 s = qint16(std::lround(32767 * v));
                bytes.append(reinterpret_cast<const char *>(&s), 2);
                break;
            }
            case QAudioFormat::Int32: {
                // The product is formed in double because a float cannot hold 2147483647 exactly.
                const qint32 s = qint32(std::lround(2147483647.0 * v));
                bytes.append(reinterpret_cast<const char *>(&s), 4);
                break;
            }
            // Float input lands here and is stored unscaled.
            default: {
                const float s = float(v);
                bytes.append(reinterpret_cast<const char *>(&s), 4);
            }
            }
        }
    }
    return bytes;
}

// The largest difference from the expected 16 kHz tone, after the converter's delay.
double worstError(const std::vector<float> &got, double hz, double amplitude)
{
    // Find the delay (a few samples) by trying small shifts.
    double best = 1e9;
    for (int delay = 0; delay < 64; ++delay) {
        double worst = 0;
        // The first and last 200 samples are left out, so edge effects at the start and after the
        // flush do not count. The input must be well over 400 samples long to compare anything;
        // one second gives about 16000.
        for (std::size_t i = 200; i + delay < got.size() - 200; ++i)
            worst = std::max(worst, std::fabs(double(got[i + delay]) - sine(hz, 16000, i, amplitude)));
        // Only whole-sample delays are tried. A shift of half a sample would still show as an
        // error of about 0.04 at 440 Hz and amplitude 0.5, far above the tolerances used.
        best = std::min(best, worst);
    }
    return best;
}

TEST(SampleConverterTest, ConvertsEachRateChannelCountAndSampleTypeToTheSameTone)
{
    struct Input {
        int rate, channels;
        QAudioFormat::SampleFormat type;
        double tolerance;
    };
    // The tolerance follows the work to be done. Input that is already 16 kHz mono float must come
    // back almost exactly, while one step of 8-bit audio is about 0.008 and needs the widest
    // margin.
    const std::vector<Input> inputs{
        {16000, 1, QAudioFormat::Float, 1e-6}, {48000, 2, QAudioFormat::Int16, 2e-3},
        {44100, 1, QAudioFormat::Int32, 2e-3}, {22050, 2, QAudioFormat::UInt8, 2e-2},
        {8000, 1, QAudioFormat::Float, 2e-3},  {96000, 6, QAudioFormat::Float, 2e-3},
    };
    for (const Input &in : inputs) {
        const QAudioFormat f = format(in.rate, in.channels, in.type);
        SCOPED_TRACE(::testing::Message() << in.rate << " Hz × " << in.channels << " type " << int(in.type));
        auto converter = SampleConverter::create(f);
        ASSERT_TRUE(converter);
        const std::size_t frames = std::size_t(in.rate); // one second
        const QByteArray pcm = tonePcm(f, frames, 440, 0.5);
        // The length is given in frames, not in bytes or single samples.
        std::vector<float> got = converter->convert(pcm.constData(), qsizetype(frames));
        // The converter may hold back samples until it is flushed, so the rest belongs to the
        // result before its length is checked.
        const auto rest = converter->flush();
        got.insert(got.end(), rest.begin(), rest.end());
        EXPECT_NEAR(double(got.size()), 16000.0, 40.0);
        EXPECT_LT(worstError(got, 440, 0.5), in.tolerance);
    }
}

TEST(SampleConverterTest, BuffersOfAnySizeJoinWithoutASeam)
{
    const QAudioFormat f = format(48000, 2, QAudioFormat::Int16);
    const QByteArray pcm = tonePcm(f, 48000, 1000, 0.6);
    auto whole = SampleConverter::create(f);
    auto pieces = SampleConverter::create(f);
    const std::vector<float> once = whole->convert(pcm.constData(), 48000);

    std::vector<float> joined;
    const qsizetype frameBytes = f.bytesPerFrame();
    qsizetype at = 0;
    // Three rounds of each size make 3 × 6845 = 20535 frames. The remaining 27465 go in as one
    // block after the loop, through the pointer overload, so both overloads feed the same stream.
    for (const qsizetype size : {683, 1, 2048, 17, 4096}) {
        for (int repeat = 0; repeat < 3 && at < 48000; ++repeat) {
            const qsizetype n = std::min<qsizetype>(size, 48000 - at);
            const auto part = pieces->convert(QAudioBuffer(pcm.mid(at * frameBytes, n * frameBytes), f));
            joined.insert(joined.end(), part.begin(), part.end());
            at += n;
        }
    }
    const auto part = pieces->convert(pcm.constData() + at * frameBytes, 48000 - at);
    joined.insert(joined.end(), part.begin(), part.end());
    // Both converters are flushed before comparing, so only the complete streams have to agree,
    // not what each single call returns.
    const auto restOnce = whole->flush();
    const auto restJoined = pieces->flush();
    std::vector<float> a = once, b = joined;
    a.insert(a.end(), restOnce.begin(), restOnce.end());
    b.insert(b.end(), restJoined.begin(), restJoined.end());
    // Equal lengths must be certain first, because the loop indexes both vectors by the size of a.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR(a[i], b[i], 1e-6) << "at " << i;
}

TEST(SampleConverterTest, RefusesFormatsItCannotConvertAndBuffersOfAnotherFormat)
{
    EXPECT_FALSE(SampleConverter::create(format(0, 1, QAudioFormat::Float)));
    EXPECT_FALSE(SampleConverter::create(format(48000, 0, QAudioFormat::Float)));
    EXPECT_FALSE(SampleConverter::create(format(48000, 2, QAudioFormat::Unknown)));
    EXPECT_FALSE(SampleConverter::create(QAudioFormat()));

    auto converter = SampleConverter::create(format(48000, 2, QAudioFormat::Int16));
    ASSERT_TRUE(converter);
    // Only the rate differs. The check needs the QAudioBuffer overload, since a bare pointer
    // carries no format to compare.
    const QAudioFormat other = format(44100, 2, QAudioFormat::Int16);
    EXPECT_TRUE(converter->convert(QAudioBuffer(tonePcm(other, 4410, 440, 0.5), other)).empty());
}

} // namespace
