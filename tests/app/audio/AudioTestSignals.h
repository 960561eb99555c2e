#pragma once
// Signals for the audio tests: ramps whose values name their own index, and sines.
#include <cmath>
#include <numbers>
#include <vector>

#include <QCoreApplication>

namespace quendal::test {

// Sample i holds i / 65536, so a played value tells which frame of the source it was.
inline std::vector<float> ramp(int count)
{
    std::vector<float> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<float>(i) / 65536.0f;
    return out;
}
inline int rampIndex(float value) { return static_cast<int>(std::lround(value * 65536.0f)); }

inline std::vector<float> sine(double hz, int count, int rate = 16000, double amplitude = 0.5)
{
    std::vector<float> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate));
    return out;
}

// Upward zero crossings per second over a stretch, a plain pitch estimate.
inline double crossingsPerSecond(const std::vector<float> &s, std::size_t from, std::size_t to, int rate = 16000)
{
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        crossings += (s[i - 1] < 0 && s[i] >= 0) ? 1 : 0;
    return crossings * static_cast<double>(rate) / static_cast<double>(to - from);
}

// Delivers the completions the audio side posted to the application's thread.
inline void deliverCompletions()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace quendal::test
