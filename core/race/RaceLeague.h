#pragma once
// The five league tiers race points place a learner in, with their display names and colours.
// Tier keys are compared exactly (case matters).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quendal {

// An opaque sRGB colour, channels in 0…1.
struct RaceLeagueColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    bool operator==(const RaceLeagueColor &) const = default;
};

struct RaceLeagueTier {
    std::string_view key;
    std::int64_t minimumPoints;
    std::string_view name; // English; the interface translates it
    RaceLeagueColor color;
};

// In rising order.
inline constexpr std::array<RaceLeagueTier, 5> kRaceLeagueTiers{{
    {"bronze", 0, "Bronze", {0.70, 0.45, 0.25}},
    {"silver", 200, "Silver", {0.55, 0.58, 0.64}},
    {"gold", 500, "Gold", {0.85, 0.62, 0.10}},
    {"platinum", 1000, "Platinum", {0.35, 0.68, 0.75}},
    {"diamond", 2000, "Diamond", {0.42, 0.36, 0.95}},
}};

// The key of the highest tier whose minimum is at most `points`; "bronze" below 200, negative
// totals included.
std::string_view raceLeague(std::int64_t points);
// The minimum of the first tier above `points`; none in the top tier.
std::optional<std::int64_t> raceNextLeagueMinimum(std::int64_t points);
// The tier's English display name; "Bronze" for any key that is not a higher tier.
std::string_view raceLeagueName(std::string_view key);
// The tier's colour; the bronze colour for any other key.
RaceLeagueColor raceLeagueColor(std::string_view key);

} // namespace quendal
