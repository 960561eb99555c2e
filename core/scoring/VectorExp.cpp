#include "core/scoring/VectorExp.h"

#include <cstdint>
#include <cstring>

// The note that 256-bit vectors would be passed differently with AVX: none is ever passed.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace quendal::PhonemeScoring {
namespace {

// Eight floats: one register of a 256-bit vector unit, two of a 128-bit one. On x86-64 each
// function below is built twice, for AVX2 and for the baseline, and the running processor
// picks; elsewhere the baseline's vector unit serves.
#if defined(__x86_64__)
#define QUENDAL_VECTOR_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define QUENDAL_VECTOR_CLONES
#endif
constexpr std::size_t kLanes = 8;
typedef float Floats __attribute__((vector_size(kLanes * sizeof(float))));
typedef std::int32_t Ints __attribute__((vector_size(kLanes * sizeof(std::int32_t))));

constexpr float kMin = -87.33654f; // ln of the smallest normal float
constexpr float kMax = 88.37626f;

// exp(x) = 2^n · e^r with n = round(x / ln 2) and |r| ≤ ln 2 / 2; e^r by a degree-6 polynomial.
// Always inlined, so the vectors never cross a call (whose convention would differ by target);
// taken by reference, so that clang, which checks the convention before inlining, agrees.
[[gnu::always_inline]] inline void expLanes(Floats &x)
{
    const Floats lo = Floats{} + kMin, hi = Floats{} + kMax;
    const Ints underflow = x < lo;
    x = underflow ? lo : x;
    x = x > hi ? hi : x;
    const Floats scaled = x * 1.44269504088896341f + 0.5f;
    Ints n = __builtin_convertvector(scaled, Ints); // truncates toward zero
    n = __builtin_convertvector(n, Floats) > scaled ? n - 1 : n; // floor
    const Floats fn = __builtin_convertvector(n, Floats);
    const Floats r = x - fn * 0.693359375f + fn * 2.12194440e-4f; // ln 2 in two parts
    Floats y = Floats{} + 1.9875691500e-4f;
    y = y * r + 1.3981999507e-3f;
    y = y * r + 8.3334519073e-3f;
    y = y * r + 4.1665795894e-2f;
    y = y * r + 1.6666665459e-1f;
    y = y * r + 5.0000001201e-1f;
    y = y * r * r + r + 1.0f;
    const Ints bits = (n + 127) << 23; // 2^n
    Floats scale;
    std::memcpy(&scale, &bits, sizeof scale);
    x = underflow ? Floats{} : y * scale;
}

} // namespace

QUENDAL_VECTOR_CLONES void expInPlace(float *values, std::size_t count)
{
    std::size_t i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        Floats x;
        std::memcpy(&x, values + i, sizeof x);
        expLanes(x);
        std::memcpy(values + i, &x, sizeof x);
    }
    if (i < count) {
        Floats x = {};
        std::memcpy(&x, values + i, (count - i) * sizeof(float));
        expLanes(x);
        std::memcpy(values + i, &x, (count - i) * sizeof(float));
    }
}

QUENDAL_VECTOR_CLONES bool allAtMost(const float *values, std::size_t count, float limit)
{
    Ints outside = {};
    std::size_t i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        Floats x;
        std::memcpy(&x, values + i, sizeof x);
        outside |= (x > limit) | (x != x);
    }
    for (std::size_t k = 0; k < kLanes; ++k)
        if (outside[k])
            return false;
    for (; i < count; ++i)
        if (!(values[i] <= limit))
            return false;
    return true;
}

} // namespace quendal::PhonemeScoring
