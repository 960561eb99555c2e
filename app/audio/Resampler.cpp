#include "app/audio/Resampler.h"

#include <QAudioFormat>

#include "app/audio/SampleConverter.h"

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

} // namespace quendal
