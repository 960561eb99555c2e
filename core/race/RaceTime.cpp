/*
 * Rounds a time to whole tenths before splitting it, so carries reach the minutes: 59.96 gives 600
 * tenths, "1:00.0".
 */
#include "core/race/RaceTime.h"

#include <cmath>
#include <cstdio>

namespace quendal {

std::string raceTime(double seconds)
{
    const double safe = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    const long long tenths = std::llround(safe * 10.0);
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld.%lld", tenths / 600, (tenths / 10) % 60, tenths % 10);
    return text;
}

} // namespace quendal
