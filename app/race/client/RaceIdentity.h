#pragma once
// What the device keeps of the learner's race identity in the settings: the race token made on
// first use, the country shown beside the learner's cars, and the race points per stats key.
// Over the store it is given.
#include <cstdint>
#include <map>
#include <string>

#include <QString>

#include "app/foundation/settings/LearnLanguage.h"
#include "app/race/client/DeviceRegion.h"

namespace quendal {

class AppSettings;

class RaceIdentity {
public:
    using Stats = std::map<std::string, std::int64_t>;

    static constexpr char kTokenKey[] = "raceToken";
    static constexpr char kCountryKey[] = "raceCountry";
    static constexpr char kStatsKey[] = "raceStats";
    static constexpr char kStationsKey[] = "raceStations";
    static constexpr int kDefaultStations = 10;

    explicit RaceIdentity(AppSettings &settings) : m_settings(settings) {}

    // The stored token; a new UUID, stored, when there is none.
    QString storedToken() const;
    // A fresh identity after the server deleted the learner's points: a new token, no stored points.
    void startAfresh() const;
    // The chosen country: empty for "ZZ", the device's region when none is chosen.
    QString storedCountry(const DeviceRegion &region = DeviceRegion::system()) const;

    // The key of a level's points in a learning language ("B1", "EN-B1").
    static QString statsKey(const QString &level, LearnLanguage language);
    // The stored points of a level under its stats key; 0 when there are none or the stored
    // points are not all integers.
    std::int64_t storedPoints(const QString &level, LearnLanguage language) const;
    // The stored points by stats key; empty when missing or not all integers.
    Stats storedStats() const;
    void storeStats(const Stats &stats) const;
    // Sets the total of an award in `stats` and stores them all. A bare level is filed under its
    // stats key for the given learning language, so another language's entry stays.
    void storeAward(Stats &stats, const QString &level, std::int64_t total, LearnLanguage language) const;

    // The stored number of stations a race asks for (default 10), always within 5…100.
    int storedStationCount() const;

private:
    AppSettings &m_settings;
};

} // namespace quendal
