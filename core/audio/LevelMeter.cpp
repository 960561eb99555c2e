/*
 * Pure functions that map a level or peak in dBFS to a bar fraction, a warning colour and a
 * whole-number text.
 */
#include "core/audio/LevelMeter.h"

#include <algorithm>
#include <cmath>

namespace quendal::LevelMeter {

double fillFraction(double levelDBFS)
{
    // −30 gives 30 ÷ 60 = 0.5; levels above 0 dBFS are held at 1.
    return std::clamp((levelDBFS - kFloorDBFS) / -kFloorDBFS, 0.0, 1.0);
}

Tone tone(double levelDBFS, double peakDBFS)
{
    if (peakDBFS > kClipPeakDBFS)
        return Tone::red;
    if (levelDBFS < QualityThresholds::standard().minSpeechLevelDBFS)
        return Tone::yellow;
    return Tone::green;
}

std::string wholeDecibels(double levelDBFS)
{
    const double whole = std::trunc(levelDBFS);
    // −0.4 rounds to zero, which reads without a sign.
    return std::to_string(static_cast<long long>(whole == 0 ? 0 : whole));
}

} // namespace quendal::LevelMeter
