#pragma once
// Range checks for offsets and lengths read from outside data, in a form that never overflows:
// no sum of two untrusted values is ever formed.
#include <cstdint>

namespace quendal {

// [offset, offset + length) lies within `size` bytes.
constexpr bool byteRangeFits(std::int64_t offset, std::int64_t length, std::int64_t size)
{
    return offset >= 0 && length >= 0 && size >= 0 && offset <= size && length <= size - offset;
}

// 16-bit samples [first, first + count) of a block starting at byte `offset` lie within `size`
// bytes, i.e. offset + 2·(first + count) ≤ size.
constexpr bool pcm16RangeFits(std::int64_t offset, std::int64_t first, std::int64_t count, std::int64_t size)
{
    if (offset < 0 || first < 0 || count < 0 || size < 0 || offset > size)
        return false;
    const std::int64_t whole = (size - offset) / 2;
    return first <= whole && count <= whole - first;
}

} // namespace quendal
