#include "app/audio/Resampler.h"

#include <algorithm>
#include <memory>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

namespace quendal {

std::vector<float> resampleMono(std::span<const float> samples, int fromRate, int toRate)
{
    if (fromRate <= 0 || toRate <= 0 || samples.empty())
        return {samples.begin(), samples.end()};
    const auto wanted = static_cast<std::size_t>(static_cast<double>(samples.size()) * toRate / fromRate);
    if (wanted == 0)
        return {};
    if (fromRate == toRate)
        return {samples.begin(), samples.end()};

    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    SwrContext *raw = nullptr;
    if (swr_alloc_set_opts2(&raw, &mono, AV_SAMPLE_FMT_FLT, toRate, &mono, AV_SAMPLE_FMT_FLT, fromRate, 0, nullptr) < 0
        || !raw)
        throw ResampleError("cannot set up the resampler");
    const std::unique_ptr<SwrContext, void (*)(SwrContext *)> swr(raw, [](SwrContext *s) { swr_free(&s); });
    if (swr_init(swr.get()) < 0)
        throw ResampleError("cannot start the resampler");

    std::vector<float> out(wanted + static_cast<std::size_t>(swr_get_out_samples(swr.get(), static_cast<int>(samples.size()))) + 64);
    std::size_t produced = 0;
    auto convert = [&](const float *in, int inCount) {
        auto *to = reinterpret_cast<uint8_t *>(out.data() + produced);
        const auto *from = reinterpret_cast<const uint8_t *>(in);
        const int got = swr_convert(swr.get(), &to, static_cast<int>(out.size() - produced), in ? &from : nullptr, inCount);
        if (got < 0)
            throw ResampleError("resampling failed");
        produced += static_cast<std::size_t>(got);
        return got;
    };
    convert(samples.data(), static_cast<int>(samples.size()));
    while (produced < out.size() && convert(nullptr, 0) > 0) {
    }
    out.resize(produced);
    if (out.size() > wanted)
        out.resize(wanted);
    else if (out.size() < wanted)
        out.resize(wanted, out.empty() ? 0.0f : out.back());
    return out;
}

} // namespace quendal
