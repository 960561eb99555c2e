#pragma once
// The count of a rematch poll: practice needs the own yes and at least half of the voters,
// online more than half. Voters are the racers still present.
#include <optional>
#include <string>
#include <vector>

namespace quendal::RacePoll {

struct Vote {
    std::string id;
    std::optional<bool> yes; // none: not voted yet
};

struct Count {
    int yes = 0;
    int voters = 0;
    bool decision = false;
    bool operator==(const Count &) const = default;
};

// None while a voter has not voted and the count is not `final`; a final count takes the
// missing votes as no.
std::optional<Count> count(const std::vector<Vote> &voters, const std::string &selfID, bool practice, bool final);

} // namespace quendal::RacePoll
