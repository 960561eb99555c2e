#pragma once
// Hashing of the course content records: every field in order, arrays element by
// element, an absent optional distinct from any present value.
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace quendal::contenthash {

inline void mix(std::size_t &seed, std::size_t h)
{
    // Boost-style combine widened to 64 bits.
    seed ^= h + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2);
}

// Declared together so that optionals of arrays and arrays of optionals find each other.
template <class T> std::size_t of(const T &v);
template <class T> std::size_t of(const std::optional<T> &v);
template <class T> std::size_t of(const std::vector<T> &v);

template <class T> std::size_t of(const T &v) { return std::hash<T>{}(v); }

template <class T> std::size_t of(const std::optional<T> &v)
{
    std::size_t seed = v ? 1 : 0;
    if (v)
        mix(seed, of(*v));
    return seed;
}

template <class T> std::size_t of(const std::vector<T> &v)
{
    std::size_t seed = v.size();
    for (const auto &e : v)
        mix(seed, of(e));
    return seed;
}

// The combined hash of all fields, in the order given.
template <class... T> std::size_t fields(const T &...v)
{
    std::size_t seed = 0;
    (mix(seed, of(v)), ...);
    return seed;
}

} // namespace quendal::contenthash
