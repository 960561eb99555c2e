#pragma once
// The race backdrop's seeded generator: a 64-bit xorshift (13, 7, 17) and uniform doubles drawn
// from it without bias, so the same seed always lays out the same grass and stream.
#include <cstdint>

namespace quendal {

class RaceBackdropRandom {
public:
    explicit RaceBackdropRandom(std::uint64_t seed) : m_state(seed) {}

    // The next state, which is also the output.
    std::uint64_t next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }

    // Uniform in [lo, hi]: an unbiased integer k in 0 … 2^53 (multiply-and-reject), scaled.
    double uniform(double lo, double hi)
    {
        __extension__ typedef unsigned __int128 Wide;
        constexpr std::uint64_t range = (std::uint64_t(1) << 53) + 1;
        constexpr std::uint64_t threshold = (std::uint64_t(1) << 53) - 2047; // 2^64 mod range
        Wide product = Wide(next()) * range;
        while (std::uint64_t(product) < threshold)
            product = Wide(next()) * range;
        const std::uint64_t k = std::uint64_t(product >> 64);
        if (k == (std::uint64_t(1) << 53))
            return hi;
        return lo + (hi - lo) * double(k) / 9007199254740992.0;
    }

private:
    std::uint64_t m_state;
};

} // namespace quendal
