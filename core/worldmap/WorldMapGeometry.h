#pragma once
// The world map's regions and the geometry on them: which part of the map picture shows a region
// in a frame of given proportions, and where a fraction of a region's road lies. Map coordinates
// are fractions of the picture (x from the left edge, y from the top edge).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/worldmap/ZoneKind.h"

namespace quendal {

struct MapPoint {
    double x = 0;
    double y = 0;

    bool operator==(const MapPoint &) const = default;
};

// A rectangle in map coordinates.
struct MapRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const MapRect &) const = default;
};

// A place on a road and the direction of the road there (a vector in map coordinates).
struct RoadPoint {
    MapPoint point;
    MapPoint direction;

    bool operator==(const RoadPoint &) const = default;
};

class WorldMapGeometry {
public:
    struct Region {
        std::vector<MapPoint> path;
        MapPoint pin;

        bool operator==(const Region &) const = default;
    };

    static constexpr double kDefaultAspect = 0.558;

    WorldMapGeometry() = default;
    WorldMapGeometry(double aspect, std::map<ZoneKind, Region> regions);

    // Reads the map's description. Never fails: data that is not a JSON object gives the default
    // aspect and no regions; a member of the wrong type falls back on its own (see the .cpp).
    static WorldMapGeometry fromJson(std::string_view data);

    // The picture's width divided by its height.
    double aspect() const { return m_aspect; }
    const std::map<ZoneKind, Region> &regions() const { return m_regions; }
    // Null when the description has no such region.
    const Region *region(ZoneKind kind) const;

    // The part of the picture that shows the region in a frame of width ÷ height `ratio`: the
    // road's bounding box enlarged and centred, given the frame's proportions, kept inside the
    // picture. The whole picture for a region without a road.
    MapRect cropRect(ZoneKind kind, double ratio) const;

    // The point at fraction `t` (clamped to 0…1) of the region's road, by length on the picture.
    // (0, 0) heading (1, 0) for a region with fewer than two road points.
    RoadPoint point(ZoneKind kind, double t) const;

private:
    double m_aspect = kDefaultAspect;
    std::map<ZoneKind, Region> m_regions;
};

// The cache key of a rectangle: its four numbers, each as the shortest text that reads back as
// the same double, joined by "-". Equal exactly when the four numbers are equal.
std::string mapRectKey(const MapRect &rect);

} // namespace quendal
