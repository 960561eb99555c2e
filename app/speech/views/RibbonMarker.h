#pragma once
// A verdict marker under one sound of the voice ribbon.
#include <cstddef>
#include <functional>
#include <string_view>

#include "core/scoring/Verdict.h"

namespace quendal {

struct RibbonMarker {
    int frame = 0;    // first frame of the sound
    int endFrame = 0; // end frame of the sound
    PhonemeScoring::Verdict verdict = PhonemeScoring::Verdict::fine;
    int index = 0; // the host's number for the sound, matched against the selected marker

    bool operator==(const RibbonMarker &) const = default;
};

} // namespace quendal

template <> struct std::hash<quendal::RibbonMarker> {
    std::size_t operator()(const quendal::RibbonMarker &m) const noexcept
    {
        std::size_t h = 0;
        const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        mix(std::hash<int>{}(m.frame));
        mix(std::hash<int>{}(m.endFrame));
        mix(std::hash<std::string_view>{}(quendal::PhonemeScoring::rawValue(m.verdict)));
        mix(std::hash<int>{}(m.index));
        return h;
    }
};
