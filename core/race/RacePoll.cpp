/*
 * Counts rematch votes into a decision, or gives none while votes are still open.
 */
#include "core/race/RacePoll.h"

#include <algorithm>

namespace quendal::RacePoll {

std::optional<Count> count(const std::vector<Vote> &voters, const std::string &selfID, bool practice, bool final)
{
    // Tests whether a vote exists, not whether it is yes.
    if (!final && std::any_of(voters.begin(), voters.end(), [](const Vote &v) { return !v.yes; }))
        return std::nullopt;
    Count c;
    c.voters = static_cast<int>(voters.size());
    bool ownYes = false;
    for (const Vote &v : voters) {
        if (v.yes.value_or(false))
            ++c.yes;
        if (v.id == selfID)
            ownYes = v.yes.value_or(false);
    }
    // Doubling avoids integer division: 2 yes of 4 passes in practice with the own yes, but not
    // online. With no voters both fail.
    c.decision = practice ? ownYes && 2 * c.yes >= c.voters : 2 * c.yes > c.voters;
    return c;
}

} // namespace quendal::RacePoll
