/*
 * Compares the own racer's index in two standings orders, where a smaller index is further ahead,
 * and names one racer whose relative order to it flipped.
 */
#include "core/race/RaceOvertakes.h"

#include <algorithm>

namespace quendal {
namespace {

std::optional<std::size_t> indexOf(const std::vector<std::string> &order, const std::string &id)
{
    const auto found = std::find(order.begin(), order.end(), id);
    if (found == order.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - order.begin());
}

} // namespace

std::optional<RaceOvertake> raceOvertake(const std::vector<std::string> &before, const std::vector<std::string> &after,
                                         const std::string &selfID, bool *changed)
{
    if (changed)
        *changed = false;
    const auto k = indexOf(before, selfID);
    const auto j = indexOf(after, selfID);
    if (!k || !j || *k == *j)
        return std::nullopt;
    // Set before the search, so it can be true with no overtake returned: from [A, me] to [me],
    // the place changed but A is gone.
    if (changed)
        *changed = true;
    // From [A, B, me] to [me, A, B], k is 2 and j is 0; A is the first racer behind now that was
    // ahead, so A is named. Racers missing from the old order are skipped.
    if (*j < *k) {
        for (std::size_t i = *j + 1; i < after.size(); ++i) {
            const auto was = indexOf(before, after[i]);
            if (was && *was < *k)
                return RaceOvertake{true, after[i]};
        }
    } else {
        for (std::size_t i = 0; i < *j; ++i) {
            const auto was = indexOf(before, after[i]);
            if (was && *was > *k)
                return RaceOvertake{false, after[i]};
        }
    }
    return std::nullopt;
}

} // namespace quendal
