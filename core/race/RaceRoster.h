#pragma once
// Who drives in one race round, as displayed: the own racer, the practice ghost and rivals, or
// a server room's players renumbered by lane; and the settings key of the ghost's times.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/race/RaceDefinition.h"
#include "core/race/RacePlayer.h"

namespace quendal {

struct RaceRacerMeta {
    std::string id; // the engine's racer id
    std::string name;
    std::string color; // car colour name
    bool isSelf = false;
    bool isGhost = false;
    int lane = 0; // 0-based, the index in the roster
    std::optional<std::string> league;

    bool operator==(const RaceRacerMeta &) const = default;
};

namespace RaceRoster {

inline constexpr std::string_view kPracticeSelfID = "me";
inline constexpr std::string_view kGhostID = "ghost";

// "me" (blue), the ghost (orange) when `withGhost`, then the rivals Anna (green), Murat (red)
// and Sara (amber) as "bot-<name>"; lanes 0, 1, 2 … in that order.
std::vector<RaceRacerMeta> practice(const std::string &selfName, const std::string &ghostName, bool withGhost);

// The room's players sorted by their lanes (stable), renumbered 0, 1, 2 …, named by their
// display names; `selfID` marks the own one.
std::vector<RaceRacerMeta> online(const std::vector<RacePlayer> &players, const std::string &selfID);

// "raceGhost" + language suffix + "-<level>-<mode>-<stations>", and "-<focus>" for a
// vocabulary or grammar focus.
std::string ghostKey(const RaceDefinition &definition, std::string_view languageSuffix);

// The first of der, die, das that the prompt begins with, followed by a space.
std::optional<Article> leadingArticle(std::string_view prompt);

} // namespace RaceRoster
} // namespace quendal
