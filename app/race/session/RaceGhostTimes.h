#pragma once
// The ghost's times in the settings: for each station, the race-clock second at which the learner
// passed it in the last finished practice round of the same setup.
#include <string>
#include <vector>

namespace quendal {

class AppSettings;

class RaceGhostTimes {
public:
    explicit RaceGhostTimes(AppSettings &settings) : m_settings(settings) {}

    // The times under `key`; empty when missing or not all numbers.
    std::vector<double> stored(const std::string &key) const;
    // Replaces the times under `key`, slower or faster.
    void store(const std::string &key, const std::vector<double> &times) const;

private:
    AppSettings &m_settings;
};

} // namespace quendal
