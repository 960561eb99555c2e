#pragma once
// Bounds on what a race may hold, whoever asks for it: the builder makes races of 5 to 20
// stations, so a count far above that (from a server, say) is clamped instead of building a
// track or counters of that size.
namespace quendal::race {

inline constexpr int maxStationCount = 200;
// A station takes at most two mistakes (the first try and the second) and one cross.
inline constexpr int maxMistakesPerStation = 2;

} // namespace quendal::race
