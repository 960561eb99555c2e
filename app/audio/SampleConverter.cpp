#include "app/audio/SampleConverter.h"

#include <limits>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

namespace quendal {

namespace {

AVSampleFormat sampleFormatOf(QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8: return AV_SAMPLE_FMT_U8;
    case QAudioFormat::Int16: return AV_SAMPLE_FMT_S16;
    case QAudioFormat::Int32: return AV_SAMPLE_FMT_S32;
    case QAudioFormat::Float: return AV_SAMPLE_FMT_FLT;
    default: return AV_SAMPLE_FMT_NONE;
    }
}

} // namespace

std::unique_ptr<SampleConverter> SampleConverter::create(const QAudioFormat &from, int targetRate)
{
    const AVSampleFormat inFormat = sampleFormatOf(from.sampleFormat());
    const int channels = from.channelCount();
    if (inFormat == AV_SAMPLE_FMT_NONE || channels <= 0 || channels > 64 || from.sampleRate() <= 0 || targetRate <= 0)
        return nullptr;

    AVChannelLayout inLayout;
    av_channel_layout_default(&inLayout, channels);
    AVChannelLayout outLayout = AV_CHANNEL_LAYOUT_MONO;
    SwrContext *context = nullptr;
    if (swr_alloc_set_opts2(&context, &outLayout, AV_SAMPLE_FMT_FLT, targetRate, &inLayout, inFormat, from.sampleRate(),
                            0, nullptr)
        < 0) {
        av_channel_layout_uninit(&inLayout);
        return nullptr;
    }
    av_channel_layout_uninit(&inLayout);
    // The mean of the channels, instead of the default downmix that adds them up.
    std::vector<double> matrix(static_cast<std::size_t>(channels), 1.0 / channels);
    if (swr_set_matrix(context, matrix.data(), channels) < 0 || swr_init(context) < 0) {
        swr_free(&context);
        return nullptr;
    }
    return std::unique_ptr<SampleConverter>(new SampleConverter(context, from, targetRate));
}

SampleConverter::SampleConverter(SwrContext *context, const QAudioFormat &from, int targetRate)
    : m_context(context), m_from(from), m_targetRate(targetRate)
{
}

SampleConverter::~SampleConverter() { swr_free(&m_context); }

std::vector<float> SampleConverter::convert(const void *interleaved, qsizetype frames)
{
    if (!interleaved || frames <= 0 || frames > std::numeric_limits<int>::max() / 2)
        return {};
    // Room for this buffer's share at the target rate and a little of what the filter held back.
    const double share = double(m_targetRate) / double(m_from.sampleRate()) * double(frames);
    return run(interleaved, int(frames), int(share) + 16);
}

std::vector<float> SampleConverter::convert(const QAudioBuffer &buffer)
{
    const QAudioFormat &format = buffer.format();
    if (!buffer.isValid() || format.sampleRate() != m_from.sampleRate() || format.channelCount() != m_from.channelCount()
        || format.sampleFormat() != m_from.sampleFormat())
        return {};
    return convert(buffer.constData<char>(), buffer.frameCount());
}

std::vector<float> SampleConverter::flush()
{
    const int held = swr_get_out_samples(m_context, 0);
    return held > 0 ? run(nullptr, 0, held + 16) : std::vector<float>{};
}

std::vector<float> SampleConverter::run(const void *interleaved, int frames, int capacity)
{
    std::vector<float> out(static_cast<std::size_t>(capacity));
    auto *outPlane = reinterpret_cast<uint8_t *>(out.data());
    const auto *inPlane = static_cast<const uint8_t *>(interleaved);
    const int made = swr_convert(m_context, &outPlane, capacity, interleaved ? &inPlane : nullptr, frames);
    if (made <= 0)
        return {};
    out.resize(static_cast<std::size_t>(made));
    return out;
}

} // namespace quendal
