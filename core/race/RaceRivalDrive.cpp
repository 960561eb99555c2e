/*
 * Draws a rival's timing, slips and reactions from the caller's generator. Changing the number or
 * order of draws changes what a seed replays.
 */
#include "core/race/RaceRivalDrive.h"

#include <algorithm>
#include <iterator>

namespace quendal::RaceRivalDrive {

double uniform(SeededGenerator &random) { return static_cast<double>(random.next() >> 11) * 0x1.0p-53; }

double stationSeconds(SeededGenerator &random) { return kMinStationSeconds + kStationSpread * uniform(random); }

// Stored time 30 at clock 29.5 leaves 0.5 s, so the wait becomes 1.2.
double ghostWait(double storedTime, double raceClock) { return std::max(storedTime - raceClock, kGhostMinWait); }

Slip slip(SeededGenerator &random)
{
    const double u = uniform(random);
    if (u < kCrossChance)
        return Slip::cross;
    // Crosses are already taken out, so a mistake has a chance of 0.18.
    return u < kMistakeChance ? Slip::mistake : Slip::none;
}

Reaction reaction(SeededGenerator &random)
{
    Reaction r;
    if (uniform(random) < kEmojiChance)
        r.emoji = std::string(kEmojis[randomBelow(random, std::size(kEmojis))]);
    r.horn = uniform(random) < kHornChance;
    return r;
}

} // namespace quendal::RaceRivalDrive
