#pragma once
// The ghost's times in the settings: for each station, the race-clock second at which the learner
// passed it in the last finished practice round of the same setup.
#include <string>
#include <vector>

namespace quendal {

struct RaceGhostTimes {
    // The times under `key`; empty when missing or not all numbers.
    static std::vector<double> stored(const std::string &key);
    // Replaces the times under `key`, slower or faster.
    static void store(const std::string &key, const std::vector<double> &times);
};

} // namespace quendal
