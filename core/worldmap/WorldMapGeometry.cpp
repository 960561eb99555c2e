/*
 * Reads map regions from JSON and works out crops and road positions on them. Both calculations
 * look the region up first and return a fixed answer when its path has too few points. Coordinates
 * are fractions of the picture's width and height, two different lengths, so the aspect has to
 * enter wherever horizontal and vertical distances are compared.
 */
#include "core/worldmap/WorldMapGeometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

namespace quendal {

namespace {

using Json = nlohmann::json;

// A point is an array whose first two elements are numbers; later numbers are ignored.
std::optional<MapPoint> pointFrom(const Json &value)
{
    if (!value.is_array() || value.size() < 2)
        return std::nullopt;
    for (const Json &n : value)
        if (!n.is_number())
            return std::nullopt;
    return MapPoint{value[0].get<double>(), value[1].get<double>()};
}

// The whole path or none: one bad point empties it.
std::vector<MapPoint> pathFrom(const Json &region)
{
    const auto it = region.find("path");
    if (it == region.end() || !it->is_array())
        return {};
    std::vector<MapPoint> path;
    for (const Json &element : *it) {
        const auto p = pointFrom(element);
        if (!p)
            return {};
        path.push_back(*p);
    }
    return path;
}

} // namespace

WorldMapGeometry::WorldMapGeometry(double aspect, std::map<ZoneKind, Region> regions)
    : m_aspect(aspect), m_regions(std::move(regions))
{
}

WorldMapGeometry WorldMapGeometry::fromJson(std::string_view data)
{
    // Without exceptions, malformed text gives a discarded value, which is no object and so leaves
    // by the same exit as an array.
    const Json root = Json::parse(data, nullptr, /*allow_exceptions=*/false);
    if (!root.is_object())
        return {};
    double aspect = kDefaultAspect;
    // A picture without height or width makes no proportions to work with.
    if (const auto a = root.find("aspect"); a != root.end() && a->is_number() && a->get<double>() > 0
        && std::isfinite(a->get<double>()))
        aspect = a->get<double>();
    std::map<ZoneKind, Region> regions;
    if (const auto r = root.find("regions"); r != root.end() && r->is_object()) {
        for (const auto &[key, value] : r->items()) {
            const auto kind = zoneKindFromRaw(key);
            if (!kind || !value.is_object())
                continue;
            Region region;
            region.path = pathFrom(value);
            const auto pin = value.find("pin");
            // A usable pin wins, then the first road point; with neither, the pin stays at (0, 0).
            if (const auto p = pin != value.end() ? pointFrom(*pin) : std::nullopt)
                region.pin = *p;
            else if (!region.path.empty())
                region.pin = region.path.front();
            regions[*kind] = std::move(region);
        }
    }
    return WorldMapGeometry(aspect, std::move(regions));
}

const WorldMapGeometry::Region *WorldMapGeometry::region(ZoneKind kind) const
{
    const auto it = m_regions.find(kind);
    return it == m_regions.end() ? nullptr : &it->second;
}

MapRect WorldMapGeometry::cropRect(ZoneKind kind, double ratio) const
{
    const Region *r = region(kind);
    // Written as !(ratio > 0) so that NaN is turned away too.
    if (!r || r->path.empty() || !(ratio > 0) || !std::isfinite(ratio))
        return {0, 0, 1, 1};
    const auto [minX, maxX] = std::minmax_element(r->path.begin(), r->path.end(),
                                                  [](const MapPoint &a, const MapPoint &b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(r->path.begin(), r->path.end(),
                                                  [](const MapPoint &a, const MapPoint &b) { return a.y < b.y; });
    // The added constant keeps the width above zero for a vertical road or a single point. A road
    // from x 0.2 to 0.4 gives 0.2 × 1.45 + 0.08 = 0.37.
    double w = (maxX->x - minX->x) * 1.45 + 0.08;
    double h = m_aspect * w / ratio;
    const double hNeed = (maxY->y - minY->y) * 1.45 + 0.04;
    // The road is too tall for the height that follows from the width, so the height leads and the
    // width is derived from it.
    if (h < hNeed) {
        h = hNeed;
        w = hNeed * ratio / m_aspect;
    }
    w = std::min(w, 1.0);
    h = std::min(h, 1.0);
    // Centres the box, then shifts it inside the picture: centre 0.1 with width 0.37 would start
    // at -0.085 and starts at 0. The caps above keep 1 - w and 1 - h from going negative.
    const double x = std::min(std::max((minX->x + maxX->x) / 2 - w / 2, 0.0), 1 - w);
    const double y = std::min(std::max((minY->y + maxY->y) / 2 - h / 2, 0.0), 1 - h);
    return {x, y, w, h};
}

RoadPoint WorldMapGeometry::point(ZoneKind kind, double t) const
{
    const Region *r = region(kind);
    if (!r || r->path.size() < 2)
        return {{0, 0}, {1, 0}};
    const auto &path = r->path;
    // Lengths on the picture, in picture widths: a unit of y is `aspect` times shorter than one of x.
    std::vector<double> cumulative{0};
    for (std::size_t i = 1; i < path.size(); ++i) {
        const double dx = path[i].x - path[i - 1].x;
        const double dy = (path[i].y - path[i - 1].y) / m_aspect;
        cumulative.push_back(cumulative.back() + std::sqrt(dx * dx + dy * dy));
    }
    // NaN would pass through min and max unchanged, so it is replaced by 0 first.
    const double s = std::min(std::max(std::isnan(t) ? 0.0 : t, 0.0), 1.0) * cumulative.back();
    // Finds the first segment that ends at or beyond s. With segment lengths 0.3 and 0.2, t = 0.8
    // gives s = 0.4: end becomes 2 and f is 0.1 / 0.2, halfway along the second segment.
    std::size_t end = 1;
    while (end + 1 < path.size() && cumulative[end] < s)
        ++end;
    const MapPoint a = path[end - 1], b = path[end];
    const double u = cumulative[end - 1], v = cumulative[end];
    // The lower bound avoids 0 / 0 when the segment's two points coincide.
    const double f = (s - u) / std::max(v - u, 0.0001);
    return {{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f}, {b.x - a.x, b.y - a.y}};
}

std::string mapRectKey(const MapRect &rect)
{
    std::string key;
    for (const double value : {rect.x, rect.y, rect.width, rect.height}) {
        char buffer[32];
        // The shortest form of a double needs at most 24 characters, so the buffer suffices. No
        // terminating zero is written, hence the append up to result.ptr.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        if (!key.empty())
            key += '-';
        key.append(buffer, result.ptr);
    }
    return key;
}

} // namespace quendal
