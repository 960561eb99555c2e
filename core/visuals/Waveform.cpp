/*
 * Computes the numbers for drawing a take as bars, and converts between seconds and points.
 * barCount never returns less than 1, so its result always meets reduce's need for at least one
 * bar, and the values from reduce fit barHalfLength's value parameter. highlight and timeAt use
 * the same linear scale in opposite directions. No state is kept, so call order is free.
 */
#include "core/visuals/Waveform.h"

#include <algorithm>
#include <cmath>

namespace quendal::Waveform {

int barCount(double width)
{
    // Written as a negated comparison so that NaN is caught too.
    if (!(width > 0) || !std::isfinite(width))
        return 1;
    const double bars = std::floor(width / kBarPitch);
    // The cap comes before the cast because converting a double beyond int's range is undefined.
    return bars < 1 ? 1 : bars > 1e9 ? 1000000000 : static_cast<int>(bars);
}

std::vector<float> reduce(std::span<const float> samples, int bars)
{
    std::vector<float> values;
    if (samples.empty() || bars < 1)
        return values;
    const std::size_t count = samples.size();
    const std::size_t n = static_cast<std::size_t>(bars);
    // 10 samples in 4 bars give a step of 2: four windows cover 8 samples and the last 2 are left
    // out. 3 samples in 8 bars give a step of 1.
    const std::size_t step = std::max<std::size_t>(1, count / n);
    values.reserve(std::min(n, count));
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t begin = i * step;
        const std::size_t end = std::min((i + 1) * step, count);
        float loudest = 0;
        for (std::size_t s = begin; s < end; ++s) {
            const float magnitude = std::fabs(samples[s]);
            if (magnitude > loudest) // NaN compares false: silence
                loudest = magnitude;
        }
        values.push_back(std::min(static_cast<float>(kGain) * loudest, 1.0f));
        // Ends a take shorter than the bar count: 3 samples stop here after 3 values, before a
        // window could begin past the end.
        if (end >= count)
            break;
    }
    return values;
}

double barHalfLength(double value, double height)
{
    return std::max(height * value, 1.0) / 2;
}

std::optional<Span> highlight(double start, double end, double duration, double width)
{
    if (!(duration > 0))
        return std::nullopt;
    const double x0 = start / duration * width;
    const double x1 = end / duration * width;
    return Span{x0, std::max(x1 - x0, 2.0)};
}

std::optional<double> timeAt(double x, double width, double duration)
{
    if (!(duration > 0) || !(width > 0))
        return std::nullopt;
    return duration * x / width;
}

} // namespace quendal::Waveform
