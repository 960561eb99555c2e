/*
 * Changes the sample rate of a whole mono take in two ways that agree on the output length.
 * resampleMono feeds the take through a fresh SampleConverter and then forces the length;
 * resampleLinear computes each output sample directly from its two input neighbours. Neither keeps
 * state between calls.
 */
#include "app/audio/Resampler.h"

#include <QAudioFormat>

#include "app/audio/SampleConverter.h"

namespace quendal {

std::vector<float> resampleMono(std::span<const float> samples, int fromRate, int toRate)
{
    if (fromRate <= 0 || toRate <= 0 || samples.empty())
        return {samples.begin(), samples.end()};
    // The cast drops the fraction: from 48000 to 16000, 5 samples give 1 and 2 samples give 0,
    // hence the empty result below.
    const auto wanted = static_cast<std::size_t>(static_cast<double>(samples.size()) * toRate / fromRate);
    if (wanted == 0)
        return {};
    if (fromRate == toRate)
        return {samples.begin(), samples.end()};

    QAudioFormat from;
    from.setSampleRate(fromRate);
    from.setChannelCount(1);
    from.setSampleFormat(QAudioFormat::Float);
    const auto converter = SampleConverter::create(from, toRate);
    if (!converter)
        throw ResampleError("cannot set up the resampler");
    std::vector<float> out = converter->convert(samples.data(), static_cast<qsizetype>(samples.size()));
    const std::vector<float> tail = converter->flush();
    out.insert(out.end(), tail.begin(), tail.end());
    if (out.size() > wanted)
        out.resize(wanted);
    else if (out.size() < wanted)
        out.resize(wanted, out.empty() ? 0.0f : out.back());
    return out;
}

std::vector<float> resampleLinear(std::span<const float> samples, int fromRate, int toRate)
{
    if (fromRate <= 0 || toRate <= 0 || samples.empty())
        return {samples.begin(), samples.end()};
    const std::size_t m = samples.size();
    const auto n = static_cast<std::size_t>(double(m) * toRate / fromRate);
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double p = double(i) * fromRate / toRate;
        // From 8000 to 16000, output 3 of a two-sample take has p = 1.5 and lo = 1; hi is held at
        // 1 too, so the last sample repeats.
        const std::size_t lo = std::min(m - 1, static_cast<std::size_t>(p));
        const std::size_t hi = std::min(m - 1, lo + 1);
        const auto t = static_cast<float>(p - double(lo));
        out[i] = (1.0f - t) * samples[lo] + t * samples[hi];
    }
    return out;
}

} // namespace quendal
