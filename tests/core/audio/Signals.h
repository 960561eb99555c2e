#pragma once
// Synthetic takes for the audio tests: frames of exact levels, tones, and reproducible noise.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace quendal::testsignals {

inline constexpr int kRate = 16000;
inline constexpr int kFrame = 320;

inline double amplitudeOf(double dbfs) { return std::pow(10.0, dbfs / 20.0); }

// One frame per level; each frame alternates +A and −A, so its RMS and its peak are both A.
inline std::vector<float> framesAt(const std::vector<double> &levels)
{
    std::vector<float> out;
    out.reserve(levels.size() * kFrame);
    for (double db : levels) {
        const auto a = static_cast<float>(amplitudeOf(db));
        for (int i = 0; i < kFrame; ++i)
            out.push_back(i % 2 ? -a : a);
    }
    return out;
}

// `count` frames at `db`.
inline std::vector<double> levels(int count, double db) { return std::vector<double>(static_cast<std::size_t>(count), db); }

inline std::vector<double> operator+(std::vector<double> a, const std::vector<double> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::vector<float> sine(double seconds, double amplitude, double hz = 440)
{
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kRate));
    return out;
}

// Uniform white noise in [−amplitude, amplitude], the same on every platform.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_state(seed) {}
    float next(double amplitude)
    {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<float>(amplitude * (static_cast<double>(m_state) / 2147483648.0 - 1.0));
    }
    void addTo(std::vector<float> &samples, double amplitude)
    {
        for (float &s : samples)
            s += next(amplitude);
    }

private:
    std::uint32_t m_state;
};

} // namespace quendal::testsignals
