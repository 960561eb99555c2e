/*
 * Checks the geometry of the world map and of the small road map. A region is a path and a pin in
 * fractions of the picture; cropRect frames the path for a given view and point walks along it.
 * Aspect is the picture's width over its height and turns vertical fractions into lengths
 * comparable with horizontal ones. Input that is unreadable or incomplete leads to defaults, not
 * errors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/worldmap/RoadMiniMapLayout.h"
#include "core/worldmap/WorldMapGeometry.h"

using namespace quendal;

namespace {

// Builds a map with one region. front() on an empty path would be undefined, so the pin is then
// (0, 0).
WorldMapGeometry mapWith(ZoneKind kind, std::vector<MapPoint> path, double aspect = 0.558)
{
    return WorldMapGeometry(aspect, {{kind, {path, path.empty() ? MapPoint{} : path.front()}}});
}

// The tolerance fits expected values written to four decimals.
void expectRect(const MapRect &got, const MapRect &want, const std::string &label)
{
    EXPECT_NEAR(got.x, want.x, 1e-4) << label;
    EXPECT_NEAR(got.y, want.y, 1e-4) << label;
    EXPECT_NEAR(got.width, want.width, 1e-4) << label;
    EXPECT_NEAR(got.height, want.height, 1e-4) << label;
}

} // namespace

TEST(WorldMapDescription, ReadsTolerantlyWithFallBacks)
{
    struct Case {
        const char *label;
        const char *json;
        double aspect;
        std::map<ZoneKind, WorldMapGeometry::Region> regions;
    };
    // A fault costs as little as possible. A wrong aspect becomes 0.558, and a bad region list
    // leaves a good aspect alone. One bad point empties its path, but the region stays in the map
    // with its own pin, as (0.5, 0.6) shows.
    const std::vector<Case> cases{
        {"not JSON", "{nope", 0.558, {}},
        {"top level an array", "[1, 2]", 0.558, {}},
        {"empty object", "{}", 0.558, {}},
        {"aspect of the wrong type", R"({"aspect": "wide"})", 0.558, {}},
        {"a zero aspect would divide by zero", R"({"aspect": 0})", 0.558, {}},
        {"integer aspect", R"({"aspect": 2})", 2, {}},
        {"regions not an object", R"({"aspect": 0.6, "regions": []})", 0.6, {}},
        {"unknown key and non-object member ignored",
         R"({"regions": {"mountain": {"path": [[0, 0], [1, 1]]}, "lake": 3}})", 0.558, {}},
        {"pin falls back to the first path point; extra numbers ignored",
         R"({"regions": {"lake": {"path": [[0.1, 0.2, 9], [0.3, 0.4]]}}})", 0.558,
         {{ZoneKind::lake, {{{0.1, 0.2}, {0.3, 0.4}}, {0.1, 0.2}}}}},
        {"one bad point empties the whole path; no pin gives (0, 0)",
         R"({"regions": {"city": {"path": [[0.1, 0.2], [0.3, "x"]]}}})", 0.558,
         {{ZoneKind::city, {{}, {0, 0}}}}},
        {"a point with one number is not a point",
         R"({"regions": {"city": {"path": [[0.1, 0.2], [0.3]], "pin": [0.5, 0.6]}}})", 0.558,
         {{ZoneKind::city, {{}, {0.5, 0.6}}}}},
        {"a bad pin falls back to the path",
         R"({"regions": {"night": {"path": [[0.7, 0.1]], "pin": [1]}}})", 0.558,
         {{ZoneKind::night, {{{0.7, 0.1}}, {0.7, 0.1}}}}},
    };
    for (const Case &c : cases) {
        const auto map = WorldMapGeometry::fromJson(c.json);
        EXPECT_DOUBLE_EQ(map.aspect(), c.aspect) << c.label;
        EXPECT_EQ(map.regions(), c.regions) << c.label;
    }
}

TEST(WorldMapCropRect, EnlargesCentresAndKeepsInsideThePicture)
{
    struct Case {
        const char *label;
        std::vector<MapPoint> path;
        double ratio;
        MapRect want;
    };
    // The widths follow 1.45 × path width + 0.08, so 0.2 gives 0.37, and the height is width ×
    // aspect / ratio: 0.37 × 0.558 = 0.2065. In the first case the height 0.185 rules and the
    // width becomes 0.185 × 2.2 / 0.558 = 0.7294. A path of width 1 would need 1.53; the width is
    // cut to 1 while the height stays 1.53 × 0.558 = 0.8537.
    const std::vector<Case> cases{
        // Too flat for the region's height: grown to hNeed and widened to the frame's ratio.
        {"example region, wide frame", {{0.40, 0.30}, {0.60, 0.40}}, 2.2, {0.1353, 0.2575, 0.7294, 0.185}},
        // Tall enough: width from the box, height from the ratio.
        {"square frame", {{0.40, 0.30}, {0.60, 0.32}}, 1.0, {0.315, 0.2068, 0.37, 0.2065}},
        {"near the right edge moves left", {{0.85, 0.50}, {0.95, 0.52}}, 1.0, {0.775, 0.4472, 0.225, 0.1255}},
        {"near the top edge moves down", {{0.40, 0.0}, {0.60, 0.02}}, 1.0, {0.315, 0.0, 0.37, 0.2065}},
        {"wider than the picture gives way to 1", {{0.0, 0.1}, {1.0, 0.2}}, 1.0, {0.0, 0.0, 1.0, 0.8537}},
        {"single point", {{0.5, 0.5}}, 1.0, {0.46, 0.4777, 0.08, 0.0446}},
    };
    for (const Case &c : cases) {
        const MapRect r = mapWith(ZoneKind::lake, c.path).cropRect(ZoneKind::lake, c.ratio);
        expectRect(r, c.want, c.label);
        // Much tighter than expectRect: the slack merely covers rounding in the sum.
        EXPECT_LE(r.x + r.width, 1 + 1e-12) << c.label;
        EXPECT_LE(r.y + r.height, 1 + 1e-12) << c.label;
    }
    // No region, or a region without road: the whole picture.
    EXPECT_EQ(WorldMapGeometry().cropRect(ZoneKind::forest, 2.2), (MapRect{0, 0, 1, 1}));
    EXPECT_EQ(mapWith(ZoneKind::forest, {}).cropRect(ZoneKind::forest, 2.2), (MapRect{0, 0, 1, 1}));
}

TEST(WorldMapRoadPoint, WalksTheRoadByLengthOnThePicture)
{
    // Two segments of equal length on the picture: 0.5 across, then 0.5 × aspect down.
    const double aspect = 0.5;
    const auto map = mapWith(ZoneKind::forest, {{0, 0}, {0.5, 0}, {0.5, 0.25}}, aspect);
    struct Case {
        double t;
        MapPoint point;
        MapPoint direction;
    };
    // t is the share of the road's length, held within 0 to 1, and NAN counts as 0. The direction
    // is the plain difference between a segment's ends, not a unit vector. At the corner, t = 0.5,
    // it is still that of the segment just finished.
    const std::vector<Case> cases{
        {-0.5, {0, 0}, {0.5, 0}},   {0, {0, 0}, {0.5, 0}},         {0.25, {0.25, 0}, {0.5, 0}},
        {0.5, {0.5, 0}, {0.5, 0}},  {0.75, {0.5, 0.125}, {0, 0.25}}, {1, {0.5, 0.25}, {0, 0.25}},
        {7, {0.5, 0.25}, {0, 0.25}}, {NAN, {0, 0}, {0.5, 0}},
    };
    for (const Case &c : cases) {
        const RoadPoint p = map.point(ZoneKind::forest, c.t);
        EXPECT_NEAR(p.point.x, c.point.x, 1e-9) << c.t;
        EXPECT_NEAR(p.point.y, c.point.y, 1e-9) << c.t;
        EXPECT_EQ(p.direction, c.direction) << c.t;
    }
}

TEST(WorldMapRoadPoint, ZeroLengthSegmentsAndMissingRoadsStayFinite)
{
    // The first segment has no length, so a share of it would be 0 / 0. Halfway along the road
    // lies halfway from 0.2 to 0.6.
    const auto repeated = mapWith(ZoneKind::city, {{0.2, 0.2}, {0.2, 0.2}, {0.6, 0.2}});
    for (const double t : {0.0, 0.5, 1.0}) {
        const RoadPoint p = repeated.point(ZoneKind::city, t);
        EXPECT_TRUE(std::isfinite(p.point.x) && std::isfinite(p.point.y)) << t;
    }
    EXPECT_NEAR(repeated.point(ZoneKind::city, 0.5).point.x, 0.4, 1e-9);
    const auto allSame = mapWith(ZoneKind::city, {{0.3, 0.3}, {0.3, 0.3}});
    EXPECT_EQ(allSame.point(ZoneKind::city, 1).point, (MapPoint{0.3, 0.3}));

    // A single point gives no direction, so it is treated like a missing road, and its own
    // position is not returned.
    const RoadPoint none{{0, 0}, {1, 0}};
    EXPECT_EQ(WorldMapGeometry().point(ZoneKind::night, 0.5), none);
    EXPECT_EQ(mapWith(ZoneKind::night, {{0.4, 0.4}}).point(ZoneKind::night, 0.5), none);
}

TEST(WorldMapCropKey, EqualExactlyWhenTheNumbersAre)
{
    EXPECT_EQ(mapRectKey({0.1353, 0.2575, 0.7294, 0.185}), "0.1353-0.2575-0.7294-0.185");
    EXPECT_EQ(mapRectKey({0, 0, 1, 1}), "0-0-1-1");
    // The key must keep each digit needed to tell two doubles apart; rounding would give this
    // value and 0.3 the same key.
    const double a = 0.1 + 0.2; // 0.30000000000000004
    EXPECT_NE(mapRectKey({a, 0, 1, 1}), mapRectKey({0.3, 0, 1, 1}));
    EXPECT_EQ(mapRectKey({a, 0, 1, 1}), mapRectKey({0.30000000000000004, 0, 1, 1}));
}

TEST(RoadMiniMapLayout, GatesCarAndLabel)
{
    // Gate i of n lies at (i + 1.5) / (n + 1.5) and the car at (i + 1) / (n + 1.5), which also
    // holds without gates: 1 / 1.5.
    EXPECT_DOUBLE_EQ(roadminimap::gateFraction(0, 4), 1.5 / 5.5);
    EXPECT_DOUBLE_EQ(roadminimap::gateFraction(3, 4), 4.5 / 5.5);
    EXPECT_DOUBLE_EQ(roadminimap::carFraction(0, 0, false), 1 / 1.5);
    EXPECT_DOUBLE_EQ(roadminimap::carFraction(2, 4, false), 3 / 5.5);
    // Half a gate spacing before the gate it heads for.
    EXPECT_DOUBLE_EQ(roadminimap::gateFraction(2, 4) - roadminimap::carFraction(2, 4, false), 0.5 / 5.5);
    // Once the third argument is true the car stands at the end of the road, whatever the number
    // of gates.
    for (const int n : {0, 1, 4, 9})
        EXPECT_DOUBLE_EQ(roadminimap::carFraction(0, n, true), 1.0) << n;
    // The number shown is one above the index but stops at the total: index 2 gives 3, index 4 of
    // 4 stays 4.
    EXPECT_EQ(roadminimap::gateNumber(4, 4), 4);
    EXPECT_EQ(roadminimap::gateNumber(2, 4), 3);
}
