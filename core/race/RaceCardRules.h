#pragma once
// What the race screen's task area decides from a station and the round, apart from any view:
// how the options are laid out, which texts follow which writing direction, what the solution
// shows and which medal a place earns.
#include <string>
#include <string_view>
#include <vector>

#include "core/race/RaceDefinition.h"

namespace quendal {

// Longest option (in user-perceived characters) that still fits a two-column grid.
inline constexpr std::size_t kRaceGridOptionLength = 16;

// Whether the options of a station of `kind` stand in a grid of two columns: never for the
// article and right-or-wrong rows (nor speak), else exactly four options of at most 16
// user-perceived characters each.
bool raceOptionsInGrid(RaceStationKind kind, const std::vector<std::string> &options);
// Whether the options of `kind` are in the learner's native language (their direction follows
// it); every other kind's options are in the learning language and run left to right.
bool raceOptionsInNativeLanguage(RaceStationKind kind);
// Whether the options of `kind` are a row of buttons (article, right or wrong).
bool raceOptionsInRow(RaceStationKind kind);
// Whether the solution shows the correction against the base sentence (else the plain
// resolution): a station with a base, after a wrong answer or at a gap.
bool raceShowsCorrection(const RaceStation &station, bool correct);
// The word a speak station checks: its word, else its prompt.
std::string raceSpokenWord(const RaceStation &station);
// The medal of a finishing place: a trophy, silver, bronze, then the chequered flag.
std::string_view raceMedal(int place);

} // namespace quendal
