#pragma once
// Converts interleaved PCM of any rate, channel count and sample type to the system's samples:
// mono 32-bit float at 16 kHz (libswresample, in the audio codecs plugin). Channels are
// averaged, so a signal present in every channel keeps its level. One converter serves one
// stream: it keeps its filter state between buffers, so consecutive buffers join without a seam.
#include <memory>
#include <vector>

#include <QAudioBuffer>
#include <QAudioFormat>

namespace quendal {

class PcmConversion;

class SampleConverter {
public:
    static constexpr int kTargetRate = 16000;

    // A converter from `from`; null when that format cannot be converted (no rate, no
    // channels, unknown sample type) or the codecs plugin is missing.
    static std::unique_ptr<SampleConverter> create(const QAudioFormat &from, int targetRate = kTargetRate);
    ~SampleConverter();
    SampleConverter(const SampleConverter &) = delete;
    SampleConverter &operator=(const SampleConverter &) = delete;

    const QAudioFormat &inputFormat() const { return m_from; }
    int targetRate() const { return m_targetRate; }

    // The samples `frames` interleaved input frames give now; empty when nothing is ready yet
    // or the conversion fails. A buffer of another format than the input format gives nothing.
    std::vector<float> convert(const void *interleaved, qsizetype frames);
    std::vector<float> convert(const QAudioBuffer &buffer);
    // At the end of a stream: the samples the filter still holds back.
    std::vector<float> flush();

private:
    SampleConverter(std::unique_ptr<PcmConversion> conversion, const QAudioFormat &from, int targetRate);
    std::vector<float> run(const void *interleaved, int frames, int capacity);

    std::unique_ptr<PcmConversion> m_conversion;
    QAudioFormat m_from;
    int m_targetRate;
};

} // namespace quendal
