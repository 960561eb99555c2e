#pragma once
// Counters that stop at a top instead of overflowing: counts read from files or servers may
// already sit at their type's largest value, and one more answer must not be undefined behaviour.
#include <concepts>
#include <limits>

namespace quendal {

// `v + 1`, or `v` when it is already at `top` or above.
template <std::integral T> constexpr T plusOneUpTo(T v, T top = std::numeric_limits<T>::max())
{
    return v < top ? static_cast<T>(v + 1) : v;
}

} // namespace quendal
