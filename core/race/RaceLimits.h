#pragma once
// Bounds on what a race may hold, whoever asks for it: the builder makes races of 5 to 100
// stations, so a count far above that (from a server, say) is clamped instead of building a
// track or counters of that size.
#include <algorithm>
#include <cstdint>

namespace quendal::race {

inline constexpr int maxStationCount = 200;
// A station takes at most two mistakes (the first try and the second) and one cross.
inline constexpr int maxMistakesPerStation = 2;

// The station counts a race may be asked for: a count from the server, a room or a stored
// setting is brought into this range before anything is built or offered for it.
inline constexpr int minRaceStations = 5;
inline constexpr int maxRaceStations = 100;

constexpr int clampStationCount(std::int64_t count)
{
    return static_cast<int>(std::clamp<std::int64_t>(count, minRaceStations, maxRaceStations));
}

} // namespace quendal::race
