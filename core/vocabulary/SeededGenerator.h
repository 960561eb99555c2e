#pragma once
// A reproducible random source (SplitMix64) and the uniform draws built on it. The arithmetic
// is fixed here rather than left to <random>, whose distributions differ between standard
// libraries: the same seed must give the same order on every device and every build.
#include <concepts>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace quendal {

__extension__ using UInt128 = unsigned __int128;

class SeededGenerator {
public:
    using result_type = std::uint64_t;
    static constexpr std::uint64_t gamma = 0x9E3779B97F4A7C15ull;

    explicit SeededGenerator(std::uint64_t seed) : state(seed + gamma) {}

    // Advances the state and returns the next 64-bit value.
    std::uint64_t next()
    {
        state += gamma;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // So that it can stand wherever a uniform random bit generator is taken.
    std::uint64_t operator()() { return next(); }
    static constexpr std::uint64_t min() { return 0; }
    static constexpr std::uint64_t max() { return std::numeric_limits<std::uint64_t>::max(); }

    std::uint64_t state;
};

// Any source of uniformly random 64-bit words (SeededGenerator or any standard 64-bit engine).
template <class G>
concept RandomWordSource = std::uniform_random_bit_generator<G> && std::same_as<typename G::result_type, std::uint64_t>
    && (G::min() == 0) && (G::max() == std::numeric_limits<std::uint64_t>::max());

// A uniform value in [0, bound) for bound ≥ 1: the high half of the 128-bit product of a
// drawn word and the bound, drawing again while the low half falls in the biased zone.
template <RandomWordSource G> std::uint64_t randomBelow(G &generator, std::uint64_t bound)
{
    auto product = static_cast<UInt128>(generator()) * bound;
    auto low = static_cast<std::uint64_t>(product);
    if (low < bound) {
        const std::uint64_t threshold = (0 - bound) % bound;
        while (low < threshold) {
            product = static_cast<UInt128>(generator()) * bound;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}

// Fisher–Yates from the front: for j = 0 … n−2 swap j with j + randomBelow(n − j). Nothing is
// drawn for fewer than two elements, so a seed always reproduces the same order.
template <class T, RandomWordSource G> void shuffleWith(std::vector<T> &items, G &generator)
{
    const std::size_t n = items.size();
    if (n < 2)
        return;
    for (std::size_t j = 0; j + 1 < n; ++j) {
        const auto k = static_cast<std::size_t>(randomBelow(generator, n - j));
        if (k != 0)
            std::swap(items[j], items[j + k]);
    }
}

} // namespace quendal
