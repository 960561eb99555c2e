#pragma once
// The pure hash that places scenery that must look random yet stay in place: a number in
// [0, 0.9999] (four decimals) for a slot number and a salt naming the quantity.
#include <cstdint>

namespace quendal {

constexpr double sceneNoise(std::int64_t slot, std::int64_t salt)
{
    std::uint64_t z = std::uint64_t(slot) * 0x9E3779B97F4A7C15ull + std::uint64_t(salt) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 31)) * 0x94D049BB133111EBull;
    z = z ^ (z >> 29);
    return double(z % 10000) / 10000.0;
}

} // namespace quendal
