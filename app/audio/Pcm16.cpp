/*
 * Turns a stretch of a clip into floats after two checks: first against the clip's own length,
 * then against the bytes really present.
 */
#include "app/audio/Pcm16.h"

#include "app/audio/ByteRange.h"

namespace quendal {

std::optional<std::vector<float>> pcm16Samples(std::span<const std::byte> data, const ReferenceClip &clip,
                                               std::int64_t first, std::int64_t count)
{
    const std::int64_t inClip = clip.sampleCount();
    // Comparing count with what remains after first avoids an overflowing first + count.
    if (first < 0 || count < 0 || first > inClip || count > inClip - first)
        return std::nullopt;
    if (!pcm16RangeFits(clip.offset, first, count, static_cast<std::int64_t>(data.size())))
        return std::nullopt;
    std::vector<float> out(static_cast<std::size_t>(count));
    const std::byte *p = data.data() + clip.offset + 2 * first;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto lo = static_cast<std::uint16_t>(p[2 * i]);
        const auto hi = static_cast<std::uint16_t>(p[2 * i + 1]);
        // The cast to signed makes bytes 00 80 the value -32768, giving -1.0; FF 7F is 32767, just
        // under 1.
        const auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
        out[i] = static_cast<float>(v) / 32768.0f;
    }
    return out;
}

std::optional<std::vector<float>> pcm16Samples(std::span<const std::byte> data, const ReferenceClip &clip)
{
    return pcm16Samples(data, clip, 0, clip.sampleCount());
}

} // namespace quendal
