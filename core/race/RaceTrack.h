#pragma once
// The serpentine road a race is drawn on: straight rows running alternately right and left,
// joined by half-circle turns, with the start, every station and the finish on straights.
// Built once per scene size; poses are cheap enough for every car on every frame.
#include <vector>

#include "core/race/Geometry.h"
#include "core/race/RaceLimits.h"

namespace quendal {

class RaceTrack {
public:
    struct Sample {
        race::Point point;
        double angle = 0; // heading in radians: 0 along +x, pi along -x; turns are not wrapped
        double s = 0;     // arc length from the first sample
        bool operator==(const Sample &) const = default;
    };

    // A closed stretch of arc length.
    struct Range {
        double lower = 0;
        double upper = 0;
        double length() const { return upper - lower; }
        bool contains(double s) const { return s >= lower && s <= upper; }
        bool operator==(const Range &) const = default;
    };

    struct Pose {
        race::Point point;
        double heading = 0;
    };

    static constexpr double laneWidth = 16;
    static constexpr double stationSpacing = 112;
    static constexpr double sampleStep = 2;

    // Far wider than any scene; a wider world only costs samples.
    static constexpr double maxWidth = 4000;

    // Only the width of `worldSize` is used; the height is what the track needs. Lanes are
    // clamped to 2...6 and the station count to 1...`race::maxStationCount`. The width is
    // clamped to `maxWidth` and raised to the narrowest world on which the lanes' road still
    // turns with room for the stations (194 for 2 lanes, 268 for 6); a non-finite width is 0.
    RaceTrack(int stationCount, int laneCount, race::Size worldSize);

    race::Size worldSize() const { return m_worldSize; }
    double roadWidth() const { return m_roadWidth; }
    int laneCount() const { return m_laneCount; }
    int rows() const { return static_cast<int>(m_rowYs.size()); }
    const std::vector<Sample> &samples() const { return m_samples; }
    double length() const { return m_samples.empty() ? 0.0 : m_samples.back().s; }
    double startS() const { return m_startS; }
    const std::vector<double> &stationS() const { return m_stationS; }
    double finishS() const { return m_finishS; }
    const std::vector<Range> &straightRanges() const { return m_straightRanges; }
    const std::vector<Range> &turnRanges() const { return m_turnRanges; }
    const std::vector<double> &rowYs() const { return m_rowYs; }
    // The centre line as a polyline through every sample, in driving order.
    std::vector<race::Point> centerPath() const;

    // Position and heading of a car in `lane` at arc length `s` (clamped to the road).
    Pose pose(double s, int lane) const;
    // Sideways offset of a lane from the centre line; lanes outside the count just lie further out.
    double laneOffset(int lane) const;
    // Where a car waits having passed `progress` stations: before the start, just before the
    // next station, or just past the finish.
    double restS(int progress) const;
    // Every sample lies inside the world.
    bool fitsWorld() const;
    // On a straight (range bounds included).
    bool isStraight(double s) const;

private:
    double arcLengthAtStraightDistance(double d) const;

    race::Size m_worldSize;
    double m_roadWidth = 0;
    int m_laneCount = 2;
    std::vector<Sample> m_samples;
    double m_startS = 0;
    std::vector<double> m_stationS;
    double m_finishS = 0;
    std::vector<Range> m_straightRanges;
    std::vector<Range> m_turnRanges;
    std::vector<double> m_rowYs;
};

} // namespace quendal
