#pragma once
// What a race round asks of its track scene: racers and stations, where each car stands or
// drives to, its marks and the effects over it, the highlighted station and the camera. The
// drawn scene implements it; tests record the calls.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/race/RaceRoster.h"

namespace quendal {

class RaceSceneTarget {
public:
    virtual ~RaceSceneTarget() = default;

    // The racers in lane order and the station numbers; forgets every car's position.
    virtual void setRacers(const std::vector<RaceRacerMeta> &racers, const std::vector<std::int64_t> &stationNumbers) = 0;
    // Puts a car at once where it waits having passed `progress` stations (none: at the start).
    virtual void place(const std::string &id, std::optional<int> progress) = 0;
    // Drives a car towards station `station` (count + 1: past the finish); returns the drive's
    // length in seconds.
    virtual double move(const std::string &id, int station) = 0;
    virtual void setMarks(const std::string &id, int mistakes) = 0;
    virtual void cross(const std::string &id) = 0;
    virtual void emoji(const std::string &id, const std::string &emoji) = 0;
    virtual void confetti() = 0;
    virtual void highlight(std::optional<int> station) = 0;
    // Shows the whole track for `seconds`, then follows the own car again.
    virtual void showOverview(double seconds) = 0;
    virtual void setAbsent(const std::string &id, bool absent) = 0;
};

} // namespace quendal
