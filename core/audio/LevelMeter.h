#pragma once
// The live input meter's reading of a level and a peak: how much of the track to fill, which
// colour warns, and the spoken value. Called many times a second: comparisons and one division.
#include <string>

#include "core/audio/QualityThresholds.h"

namespace quendal::LevelMeter {

// The bar is empty at this level and below, full at 0 dBFS and above.
inline constexpr double kFloorDBFS = -60;
// A peak above this is clipping.
inline constexpr double kClipPeakDBFS = -1;

enum class Tone { green, yellow, red };

// clamp((level + 60) ÷ 60, 0, 1).
double fillFraction(double levelDBFS);

// red when the peak is above −1 dBFS, else yellow when the level is below the standard
// minimum speech level (−50 dBFS), else green. Both comparisons are strict.
Tone tone(double levelDBFS, double peakDBFS);

// The level rounded toward zero, with a leading minus when negative: −23.7 gives "-23".
std::string wholeDecibels(double levelDBFS);

} // namespace quendal::LevelMeter
