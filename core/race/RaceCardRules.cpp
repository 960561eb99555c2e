/*
 * Turns a station's kind, options and answer result into layout and display choices, without
 * keeping state; the grid check excludes row kinds, so no station gets both layouts.
 */
#include "core/race/RaceCardRules.h"

#include <algorithm>

#include "core/text/UnicodeText.h"

namespace quendal {

bool raceOptionsInRow(RaceStationKind kind)
{
    return kind == RaceStationKind::article || kind == RaceStationKind::trueFalse;
}

bool raceOptionsInGrid(RaceStationKind kind, const std::vector<std::string> &options)
{
    // Exactly four options are required first, so the length check never sees an empty list, which
    // all_of would accept.
    if (kind == RaceStationKind::speak || raceOptionsInRow(kind) || options.size() != 4)
        return false;
    return std::all_of(options.begin(), options.end(),
                       [](const std::string &o) { return text::graphemeCount(o) <= kRaceGridOptionLength; });
}

bool raceOptionsInNativeLanguage(RaceStationKind kind)
{
    return kind == RaceStationKind::meaning || kind == RaceStationKind::translate;
}

bool raceShowsCorrection(const RaceStation &station, bool correct)
{
    return station.correctionBase && (!correct || station.kind == RaceStationKind::gap);
}

// A word that is present but empty still wins over the prompt.
std::string raceSpokenWord(const RaceStation &station) { return station.word.value_or(station.prompt); }

std::string_view raceMedal(int place)
{
    switch (place) {
    case 1:
        return "\U0001F3C6";
    case 2:
        return "\U0001F948";
    case 3:
        return "\U0001F949";
    // Zero and negative places end here too.
    default:
        return "\U0001F3C1";
    }
}

} // namespace quendal
