#pragma once
// Syllable-like bursts of noise over a quiet room at 16 kHz, the same for the same seed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

inline std::vector<float> speechLikeTake(double seconds, std::uint32_t seed = 42)
{
    std::vector<float> take(static_cast<std::size_t>(seconds * 16000));
    std::uint32_t state = seed;
    for (std::size_t i = 0; i < take.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        const double white = static_cast<double>(state) / 2147483648.0 - 1.0;
        const double envelope = 0.002 + 0.3 * std::max(0.0, std::sin(2 * 3.14159265358979 * 3.0 * i / 16000.0));
        take[i] = static_cast<float>(envelope * white);
    }
    return take;
}
