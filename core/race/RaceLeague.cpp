/*
 * Looks up league tiers by points or by key, scanning one constant table. The points lookups
 * depend on its rising order.
 */
#include "core/race/RaceLeague.h"

namespace quendal {
namespace {

const RaceLeagueTier &tier(std::string_view key)
{
    for (const RaceLeagueTier &t : kRaceLeagueTiers)
        if (t.key == key)
            return t;
    // An unknown key falls back to the first tier, bronze.
    return kRaceLeagueTiers.front();
}

} // namespace

std::string_view raceLeague(std::int64_t points)
{
    std::string_view key = kRaceLeagueTiers.front().key;
    // Later matches overwrite earlier ones, so 500 points pass bronze and silver and end at gold.
    for (const RaceLeagueTier &t : kRaceLeagueTiers)
        if (points >= t.minimumPoints)
            key = t.key;
    return key;
}

std::optional<std::int64_t> raceNextLeagueMinimum(std::int64_t points)
{
    // The comparison is strict: exactly 500 points gives 1000, not 500.
    for (const RaceLeagueTier &t : kRaceLeagueTiers)
        if (t.minimumPoints > points)
            return t.minimumPoints;
    return std::nullopt;
}

std::string_view raceLeagueName(std::string_view key) { return tier(key).name; }

RaceLeagueColor raceLeagueColor(std::string_view key) { return tier(key).color; }

} // namespace quendal
