#pragma once
// How a practice rival and the ghost drive one station: the wait before passing it, a drawn
// mistake or cross with its stop, and the reactions after it. Draws come from the caller's
// seeded generator, in a fixed order, so a seed replays a race.
#include <optional>
#include <string>
#include <string_view>

#include "core/vocabulary/SeededGenerator.h"

namespace quendal::RaceRivalDrive {

inline constexpr double kMinStationSeconds = 7.0;
inline constexpr double kStationSpread = 10.0;
inline constexpr double kGhostMinWait = 1.2;
inline constexpr double kCrossChance = 0.12;
inline constexpr double kMistakeChance = 0.30; // a draw from 0.12 up to 0.30
inline constexpr double kCrossStop = 5.0;
inline constexpr double kEmojiChance = 0.18;
inline constexpr double kHornChance = 0.08;
inline constexpr std::string_view kEmojis[] = {"😭", "😈", "👏", "😅"};

enum class Slip { none, mistake, cross };

// A uniform number in [0, 1).
double uniform(SeededGenerator &random);
// 7 + 10 × u seconds.
double stationSeconds(SeededGenerator &random);
// The ghost passes a station at its stored time, never sooner than 1.2 s after the last one.
double ghostWait(double storedTime, double raceClock);
// One draw: below 0.12 a cross, below 0.30 a mistake.
Slip slip(SeededGenerator &random);

struct Reaction {
    std::optional<std::string> emoji;
    bool horn = false;
};
// Two draws: an emoji with chance 0.18 (one of four, a third draw), then a horn with chance 0.08.
Reaction reaction(SeededGenerator &random);

} // namespace quendal::RaceRivalDrive
