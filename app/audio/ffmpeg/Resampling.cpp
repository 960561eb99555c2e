/*
 * Converts interleaved PCM to mono float at another rate with libswresample. resampling() checks
 * the layout, sets up the context with an averaging matrix and hands it to a Resampling object,
 * which then owns it. A layout it cannot handle, or a failed setup, gives a null pointer rather
 * than an exception.
 */
#include <vector>

#include "app/audio/ffmpeg/FfmpegCodecs.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

namespace quendal::ffmpeg {
namespace {

AVSampleFormat sampleFormatOf(PcmSampleType type)
{
    switch (type) {
    case PcmSampleType::uint8: return AV_SAMPLE_FMT_U8;
    case PcmSampleType::int16: return AV_SAMPLE_FMT_S16;
    case PcmSampleType::int32: return AV_SAMPLE_FMT_S32;
    case PcmSampleType::float32: return AV_SAMPLE_FMT_FLT;
    }
    return AV_SAMPLE_FMT_NONE;
}

class Resampling final : public PcmConversion {
public:
    // Takes over the context and frees it in the destructor; copying is barred because two owners
    // would free it twice.
    explicit Resampling(SwrContext *context) : m_context(context) {}
    ~Resampling() override { swr_free(&m_context); }
    Resampling(const Resampling &) = delete;
    Resampling &operator=(const Resampling &) = delete;

    // Null input asks libswresample to give out what it still holds. The result is the number of
    // frames written, or a negative error code.
    int convert(const void *interleaved, int frames, float *out, int capacity) override
    {
        auto *outPlane = reinterpret_cast<uint8_t *>(out);
        const auto *inPlane = static_cast<const uint8_t *>(interleaved);
        return swr_convert(m_context, &outPlane, capacity, interleaved ? &inPlane : nullptr, frames);
    }

    // With no new input this is an upper bound of what the next convert() can write, so it serves
    // to size the buffer for the flush.
    int heldBack() override { return swr_get_out_samples(m_context, 0); }

private:
    SwrContext *m_context;
};

} // namespace

std::unique_ptr<PcmConversion> resampling(const PcmLayout &from, int targetRate)
{
    const AVSampleFormat inFormat = sampleFormatOf(from.type);
    const int channels = from.channels;
    if (inFormat == AV_SAMPLE_FMT_NONE || channels <= 0 || channels > 64 || from.sampleRate <= 0 || targetRate <= 0)
        return nullptr;

    AVChannelLayout inLayout;
    av_channel_layout_default(&inLayout, channels);
    AVChannelLayout outLayout = AV_CHANNEL_LAYOUT_MONO;
    SwrContext *context = nullptr;
    if (swr_alloc_set_opts2(&context, &outLayout, AV_SAMPLE_FMT_FLT, targetRate, &inLayout, inFormat, from.sampleRate,
                            0, nullptr)
        < 0) {
        // The context has its own copy of the layout, so this one is released on both paths.
        av_channel_layout_uninit(&inLayout);
        return nullptr;
    }
    av_channel_layout_uninit(&inLayout);
    // The mean of the channels, instead of the default downmix that adds them up.
    std::vector<double> matrix(static_cast<std::size_t>(channels), 1.0 / channels);
    // The matrix has one row for the mono output, with a weight per input channel: stereo samples
    // 0.8 and 0.2 give 0.5. It must be set before swr_init, which builds the mixing from it.
    if (swr_set_matrix(context, matrix.data(), channels) < 0 || swr_init(context) < 0) {
        swr_free(&context);
        return nullptr;
    }
    return std::make_unique<Resampling>(context);
}

} // namespace quendal::ffmpeg
