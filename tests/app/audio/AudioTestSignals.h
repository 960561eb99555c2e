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

// The loudest stretch of `window` samples among those starting every `hop` samples: where it
// starts and its RMS level (a recording's loudest part is the sound played into it).
struct Stretch {
    std::size_t start = 0;
    double rms = 0;
};
inline Stretch loudestStretch(const std::vector<float> &s, std::size_t window, std::size_t hop)
{
    Stretch best;
    double bestEnergy = -1;
    for (std::size_t at = 0; at + window <= s.size(); at += hop) {
        double energy = 0;
        for (std::size_t i = at; i < at + window; ++i)
            energy += static_cast<double>(s[i]) * s[i];
        if (energy > bestEnergy) {
            bestEnergy = energy;
            best = {at, std::sqrt(energy / static_cast<double>(window))};
        }
    }
    return best;
}

// Delivers the completions the audio side posted to the application's thread.
inline void deliverCompletions()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace quendal::test
