#pragma once
// Reading reference clips: signed 16-bit little-endian samples at 16 kHz, sample i of a clip at
// byte offset + 2·i, as floats v / 32768.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "app/audio/ReferenceRecords.h"

namespace quendal {

// Samples [first, first + count) of the clip, or absent when that stretch is not wholly inside
// the clip and inside `data` (a bad entry is skipped, never read).
std::optional<std::vector<float>> pcm16Samples(std::span<const std::byte> data, const ReferenceClip &clip,
                                               std::int64_t first, std::int64_t count);
// All of the clip's samples, or absent as above.
std::optional<std::vector<float>> pcm16Samples(std::span<const std::byte> data, const ReferenceClip &clip);

} // namespace quendal
