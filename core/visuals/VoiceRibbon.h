#pragma once
// The voice ribbon's data: one frame per 320 samples (the recognizer's grid, so ribbon frame i
// and recognizer frame i cover the same 20 ms) with a thickness that follows the loudness and,
// where the voice is loud, the phone class the recognizer heard. Stateless; nothing fails.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/visuals/RibbonFrame.h"

namespace quendal::VoiceRibbon {

// What every caller passes: frames at most this thick count as silence.
inline constexpr double kThreshold = 0.06;
// What every caller passes: frames kept on each side of the voiced part when trimming.
inline constexpr int kPadding = 2;

// One thickness in 0 … 1 per frame: each frame's RMS, smoothed over its neighbours (1-2-1)
// and divided by the 97th percentile of the frame values (at least 0.0001). Without a count
// the frames are the whole 320-sample frames; with one, frames beyond the samples are 0.
// A NaN sample counts as silence and an infinite one as full scale.
std::vector<double> thickness(std::span<const float> samples, std::optional<int> frameCount = std::nullopt);

// One optional class per thickness value. A frame whose blank probability is below 0.5 sets
// the current class to its most probable class (the earlier name on a tie); the current class
// carries on through later frames, but only frames thicker than the threshold show it.
// `posteriors` rows hold probabilities in the order of `names` (the class map's names).
std::vector<std::optional<std::string>> frameClasses(const std::vector<std::vector<double>> &posteriors,
                                                     const std::vector<double> &blank,
                                                     const std::vector<std::string> &names,
                                                     const std::vector<double> &levels, double threshold);

// One frame per thickness value; a frame beyond the end of the classes has none.
std::vector<RibbonFrame> frames(const std::vector<double> &thickness,
                                const std::vector<std::optional<std::string>> &classes);

struct Trimmed {
    std::vector<RibbonFrame> frames;
    int offset = 0; // index of the first kept frame in the input

    bool operator==(const Trimmed &) const = default;
};

// The frames from `padding` before the first to `padding` after the last frame thicker than
// the threshold (clamped to the list). Frames with none that thick come back unchanged at
// offset 0. A negative padding counts as 0.
Trimmed trimmed(const std::vector<RibbonFrame> &frames, int padding, double threshold);

} // namespace quendal::VoiceRibbon
