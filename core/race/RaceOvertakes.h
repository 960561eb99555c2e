#pragma once
// Who the own racer passed, or was passed by, between two standings orders.
#include <optional>
#include <string>
#include <vector>

namespace quendal {

struct RaceOvertake {
    bool movedUp = false; // the own racer passed `other`; else `other` passed it
    std::string other;
    bool operator==(const RaceOvertake &) const = default;
};

// None when either order is empty or lacks `selfID`, or the own position did not change. Moved
// up: the first racer after the own position now that was ahead before; fell back: the first
// racer before the own position now that was behind before (none when no such racer).
// `changed` tells whether the own position changed at all.
std::optional<RaceOvertake> raceOvertake(const std::vector<std::string> &before, const std::vector<std::string> &after,
                                         const std::string &selfID, bool *changed = nullptr);

} // namespace quendal
