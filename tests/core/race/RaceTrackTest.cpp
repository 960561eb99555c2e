/*
 * Checks the geometry of a winding race road: straight rows joined by half-circle turns, sampled
 * into points that carry an arc length and a heading. Each test builds a track from a station
 * count, a lane count and a world size, then checks the positions derived from them. Two measures
 * run through the tests: arc length, which includes the turns and is what the track takes and
 * returns, and straight distance, which leaves them out and spaces the stations. The helpers turn
 * the first into the second.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/race/RaceTrack.h"

using namespace quendal;

namespace {

constexpr double kPi = std::numbers::pi;

// Straight distance driven up to arc length s: the inverse of placing by straight distance.
double straightDistance(const RaceTrack &track, double s)
{
    // Each row adds the part of it that lies before s: nothing if s is short of the row, its full
    // length if s is past it. With row 0 covering 0 to 200, an s inside the first turn gives 200,
    // and an s 10 into row 1 gives 210.
    double d = 0;
    for (const auto &r : track.straightRanges())
        d += std::clamp(s - r.lower, 0.0, r.length());
    return d;
}

double straightTotal(const RaceTrack &track)
{
    double total = 0;
    for (const auto &r : track.straightRanges())
        total += r.length();
    return total;
}

} // namespace

TEST(RaceTrack, WorkedExampleTenStationsFourLanesWidth390)
{
    // The height passed in is 0; the track works out its own from the rows: 67 + 7 × 111 + 67 =
    // 911.
    const RaceTrack track(10, 4, {390, 0});
    EXPECT_EQ(track.laneCount(), 4);
    EXPECT_DOUBLE_EQ(track.roadWidth(), 74);
    EXPECT_EQ(track.rows(), 8);
    EXPECT_DOUBLE_EQ(track.worldSize().width, 390);
    EXPECT_DOUBLE_EQ(track.worldSize().height, 911);

    // Margin 67 and turn radius 55.5 show in the rows' heights.
    ASSERT_EQ(track.rowYs().size(), 8u);
    EXPECT_DOUBLE_EQ(track.rowYs()[0], 67);
    EXPECT_DOUBLE_EQ(track.rowYs()[1], 67 + 111);
    EXPECT_DOUBLE_EQ(track.rowYs()[7], 67 + 7 * 111);

    // Row 0: 101 samples from x = 67 to 267 (the row length is 200.5).
    const auto &samples = track.samples();
    for (int i = 0; i <= 100; ++i) {
        EXPECT_EQ(samples[i].point, (race::Point{67.0 + 2 * i, 67})) << i;
        EXPECT_DOUBLE_EQ(samples[i].s, 2.0 * i);
        EXPECT_EQ(samples[i].angle, 0);
    }
    EXPECT_NE(samples[101].point.y, 67) << "the turn begins after the 101st sample";
    // The row is 200.5 long but samples lie 2 apart, so the straight range ends at the last
    // sample, at 200. The remaining 0.5 counts towards the turn.
    EXPECT_EQ(track.straightRanges()[0], (RaceTrack::Range{0, 200}));

    // 87 points per turn: the first turn takes samples 101 to 187 and ends where row 1 starts.
    EXPECT_EQ(track.turnRanges().size(), 7u);
    // The first and last rows have 101 samples each. The six inner rows run between x = 122.5 and
    // 267.5, and 145 at a spacing of 2 gives 73 samples. With the 7 turns that makes 1249.
    EXPECT_EQ(samples.size(), 101u + 6 * 73 + 101 + 7 * 87);
    EXPECT_EQ(track.turnRanges()[0], (RaceTrack::Range{samples[100].s, samples[187].s}));
    EXPECT_NEAR(samples[187].point.x, 267.5, 1e-9);
    EXPECT_NEAR(samples[187].point.y, 67 + 111, 1e-9);
    // The last point of a turn and the first of the next row coincide, so two neighbouring samples
    // can share one arc length. Code that divides by the distance between samples has to allow for
    // zero.
    EXPECT_EQ(samples[188].point, (race::Point{267.5, 67 + 111}));
    EXPECT_EQ(samples[188].angle, kPi);
    // It bulges right around (267.5, 122.5), the second one left around (122.5, 233.5).
    EXPECT_NEAR(samples[100 + 44].point.x, 267.5 + 55.5, 0.05);
    double leftmost = 1e9;
    for (const auto &s : samples)
        if (s.s > track.turnRanges()[1].lower && s.s <= track.turnRanges()[1].upper)
            leftmost = std::min(leftmost, s.point.x);
    EXPECT_NEAR(leftmost, 67, 0.05);

    EXPECT_EQ(track.stationS().size(), 10u);
    EXPECT_TRUE(track.fitsWorld());
    EXPECT_DOUBLE_EQ(track.length(), samples.back().s);
    EXPECT_EQ(track.centerPath().size(), samples.size());
}

TEST(RaceTrack, StartStationsAndFinishSitOnStraightsAtTheirDistances)
{
    struct Case { int stations; int lanes; double width; };
    const Case cases[] = {{10, 4, 390}, {1, 2, 360}, {0, 3, 400}, {-3, 6, 430}, {7, 5, 320}};
    for (const auto &c : cases) {
        const RaceTrack track(c.stations, c.lanes, {c.width, 0});
        const double rw = track.roadWidth();
        const double total = straightTotal(track);
        // For 4 lanes the road width is 74, so the start lies at 37, the first station at 137.8,
        // and the finish 103.6 before the end of the straights. The last station keeps the same
        // 100.8 from the finish.
        const double first = 0.5 * rw + 100.8;
        const double last = total - 1.4 * rw - 100.8;
        // Station counts of 0 and -3 still give a track with one station.
        const int n = std::max(c.stations, 1);
        SCOPED_TRACE(testing::Message() << c.stations << " stations, " << c.lanes << " lanes, width " << c.width);

        ASSERT_EQ(track.stationS().size(), static_cast<std::size_t>(n));
        EXPECT_NEAR(straightDistance(track, track.startS()), 0.5 * rw, 1e-9);
        EXPECT_NEAR(straightDistance(track, track.finishS()), total - 1.4 * rw, 1e-9);
        for (int j = 0; j < n; ++j) {
            // A single station goes halfway between the two outer positions; the general formula
            // would divide by n - 1 = 0.
            const double expected = n < 2 ? (first + last) / 2 : first + (last - first) * j / (n - 1);
            EXPECT_NEAR(straightDistance(track, track.stationS()[j]), expected, 1e-9) << "station " << j;
            EXPECT_TRUE(track.isStraight(track.stationS()[j]));
        }
        EXPECT_TRUE(track.isStraight(track.startS()));
        EXPECT_TRUE(track.isStraight(track.finishS()));
    }
}

TEST(RaceTrack, ClampsLanesAndIgnoresGivenHeight)
{
    struct Case { int lanes; int expected; double roadWidth; };
    // Lane counts are held to 2 to 6, and the road width follows the clamped count as 16 per lane
    // plus 10: 1 lane is treated as 2 and gives 42, 9 as 6 and gives 106.
    for (const Case c : {Case{0, 2, 42}, Case{1, 2, 42}, Case{2, 2, 42}, Case{5, 5, 90}, Case{9, 6, 106}}) {
        const RaceTrack track(4, c.lanes, {400, 0});
        EXPECT_EQ(track.laneCount(), c.expected) << c.lanes;
        EXPECT_DOUBLE_EQ(track.roadWidth(), c.roadWidth) << c.lanes;
    }
    const RaceTrack low(6, 3, {380, 10}), high(6, 3, {380, 5000});
    EXPECT_EQ(low.worldSize(), high.worldSize());
    EXPECT_EQ(low.samples(), high.samples());
}

// On narrow worlds with many lanes the inner rows are much shorter than the first; the stations
// must still run from start to finish in order, with room between them, down to no width at all.
TEST(RaceTrack, StationsInOrderForEveryPhoneWidthAndLaneCount)
{
    // Below the narrowest world a lane count turns on (194 for 2 lanes, 268 for 6) every width
    // gives that world; phone widths are scanned in steps of 5.
    std::vector<double> widths{0, 100, 193, 194, 200, 250, 267, 268, 280};
    for (double width = 300; width <= 430; width += 5)
        widths.push_back(width);
    for (int lanes = 2; lanes <= 6; ++lanes) {
        for (double width : widths) {
            for (int stations : {1, 2, 5, 10, 15, 24}) {
                const RaceTrack track(stations, lanes, {width, 0});
                SCOPED_TRACE(testing::Message() << stations << " stations, " << lanes << " lanes, width " << width);
                const auto &st = track.stationS();
                ASSERT_EQ(st.size(), static_cast<std::size_t>(stations));
                // The world may be wider than asked for but not narrower: with 2 lanes, a width of
                // 100 gives 194.
                EXPECT_GE(track.worldSize().width, width);
                EXPECT_LE(0, track.startS());
                EXPECT_LT(track.startS(), st.front());
                EXPECT_LT(st.back(), track.finishS());
                EXPECT_LE(track.finishS(), track.length());
                // Spacing is compared in straight distance, because the arc length between
                // stations on different rows also contains the turns between them.
                for (std::size_t j = 1; j < st.size(); ++j)
                    EXPECT_GE(straightDistance(track, st[j]) - straightDistance(track, st[j - 1]), RaceTrack::stationSpacing / 2 - 1e-9)
                        << "station " << j;
                for (double s : st)
                    EXPECT_TRUE(track.isStraight(s));
                EXPECT_TRUE(track.fitsWorld());
                for (std::size_t r = 1; r < track.rowYs().size(); ++r)
                    EXPECT_GE(track.rowYs()[r] - track.rowYs()[r - 1], track.roadWidth()) << "rows must not overlap";
                // EXPECT failures do not stop a test, and the loops build 1080 tracks. Leaving at
                // the first failing combination keeps the output readable.
                if (::testing::Test::HasFailure())
                    return;
            }
        }
    }
}

TEST(RaceTrack, PoseClampsInterpolatesAndKeepsHeadingsShort)
{
    // The centre lane has offset 0, so its poses can be compared directly with the samples of the
    // centre line.
    const RaceTrack track(10, 3, {390, 0}); // lane 1 is the centre lane
    const auto &samples = track.samples();
    struct Case { double s; std::size_t sample; };
    // Positions before the start or past the end give the pose of the first or last sample instead
    // of extrapolating.
    for (const Case c : {Case{-50, 0}, Case{0, 0}, Case{track.length() + 50, samples.size() - 1}, Case{samples[40].s, 40}}) {
        const auto pose = track.pose(c.s, 1);
        EXPECT_EQ(pose.point, samples[c.sample].point) << c.s;
        EXPECT_DOUBLE_EQ(pose.heading, samples[c.sample].angle) << c.s;
    }
    // Samples on a straight lie 2 apart, so adding 1 to the arc length lands halfway between two
    // of them.
    const auto between = track.pose(samples[40].s + 1, 1);
    EXPECT_DOUBLE_EQ(between.point.x, samples[40].point.x + 1);

    // Where an odd row (heading pi) meets its turn (just below -pi) and where that turn (near
    // -2 pi) meets the next row (0), the heading keeps the car's direction.
    const auto &leftTurn = track.turnRanges()[1];
    std::size_t i = 0;
    // Stops at the last sample that is not beyond the start of the turn, so i is the end of row 1
    // and i + 1 the first point in the turn. The two asserts below confirm this before the
    // headings are used.
    while (samples[i + 1].s <= leftTurn.lower)
        ++i;
    ASSERT_EQ(samples[i].angle, kPi);
    ASSERT_LT(samples[i + 1].angle, -kPi);
    const auto entering = track.pose((samples[i].s + samples[i + 1].s) / 2, 1);
    EXPECT_LT(std::cos(entering.heading), -0.99);
    // The stored angles jump by about 2 pi here although the direction hardly changes. Averaging
    // them directly would give about 0 and point the car backwards; taking the short way round
    // gives a heading just below pi.
    EXPECT_NEAR(entering.heading, kPi + (samples[i + 1].angle + kPi) / 2, 1e-9);
    const auto leaving = track.pose(leftTurn.upper + 1, 1);
    // Compared by cosine, because headings that differ by 2 pi mean the same direction.
    EXPECT_GT(std::cos(leaving.heading), 0.99);
}

TEST(RaceTrack, LanesLieSideBySide)
{
    const RaceTrack two(5, 2, {360, 0});
    EXPECT_DOUBLE_EQ(two.laneOffset(0), -8);
    EXPECT_DOUBLE_EQ(two.laneOffset(1), 8);
    const RaceTrack three(5, 3, {360, 0});
    // Offsets are 16 per lane from the middle lane and are not clamped to existing lanes: lane -1
    // of three is (-1 - 1) × 16 = -32, and lane 4 is 48.
    EXPECT_DOUBLE_EQ(three.laneOffset(-1), -32);
    EXPECT_DOUBLE_EQ(three.laneOffset(1), 0);
    EXPECT_DOUBLE_EQ(three.laneOffset(4), 48);

    // Along +x lane 0 lies above the centre line (smaller y); driving back along -x it lies below.
    const double rightward = two.straightRanges()[0].lower + 10;
    const double leftward = two.straightRanges()[1].lower + 10;
    struct Case { double s; double rowY; double lane0Side; };
    // The offset is measured across the driving direction, so the same lane changes sides on
    // screen when the road turns back: lane 0 is at row height - 8 on row 0 and + 8 on row 1.
    for (const Case c : {Case{rightward, two.rowYs()[0], -1.0}, Case{leftward, two.rowYs()[1], 1.0}}) {
        const auto lane0 = two.pose(c.s, 0).point, lane1 = two.pose(c.s, 1).point;
        EXPECT_NEAR(lane0.x, lane1.x, 1e-9);
        EXPECT_NEAR(lane0.y, c.rowY + c.lane0Side * 8, 1e-9) << c.s;
        EXPECT_NEAR(lane1.y, c.rowY - c.lane0Side * 8, 1e-9) << c.s;
    }
}

TEST(RaceTrack, RestPositionsStayOnTheRoad)
{
    for (const auto &[stations, lanes, width] : {std::tuple{10, 4, 390.0}, std::tuple{1, 6, 300.0}, std::tuple{3, 2, 430.0}}) {
        const RaceTrack track(stations, lanes, {width, 0});
        const double rw = track.roadWidth();
        SCOPED_TRACE(testing::Message() << stations << " stations, " << lanes << " lanes");
        // With 10 stations and 4 lanes the start is at 37, so the rest position before it is 37 -
        // 0.35 × 74 = 11.1. The lower bound of 0 keeps it on the road.
        EXPECT_DOUBLE_EQ(track.restS(0), std::max(track.startS() - 0.35 * rw, 0.0));
        EXPECT_GE(track.restS(-4), 0);
        EXPECT_DOUBLE_EQ(track.restS(1), track.stationS()[0] - 0.2 * rw);
        EXPECT_DOUBLE_EQ(track.restS(stations), track.stationS().back() - 0.2 * rw);
        // Indices past the last station mean the place behind the finish, and the track length is
        // the upper limit there.
        EXPECT_DOUBLE_EQ(track.restS(stations + 1), std::min(track.finishS() + 0.7 * rw, track.length()));
        EXPECT_LE(track.restS(stations + 9), track.length());
        EXPECT_LT(track.restS(stations), track.restS(stations + 1));
    }
}

TEST(RaceTrack, StraightsIncludeTheirBoundsAndTurnsAreNotStraight)
{
    const RaceTrack track(4, 2, {400, 0});
    const auto &row = track.straightRanges()[1];
    const auto &turn = track.turnRanges()[1];
    EXPECT_TRUE(track.isStraight(row.lower));
    EXPECT_TRUE(track.isStraight(row.upper));
    // The middle of the turn is used because its bounds are shared with the neighbouring rows and
    // so count as straight.
    EXPECT_FALSE(track.isStraight((turn.lower + turn.upper) / 2));
    EXPECT_FALSE(track.isStraight(-1));
}

TEST(RaceTrack, DegenerateWidthsStillGiveARoad)
{
    // Infinity is treated like NaN and negative widths and gives the narrowest world, 226 for 4
    // lanes. A huge but finite width is cut to the largest one instead.
    for (double width : {0.0, -50.0, std::nan(""), -HUGE_VAL, HUGE_VAL}) {
        const RaceTrack track(3, 4, {width, 100});
        EXPECT_DOUBLE_EQ(track.worldSize().width, 74 + 2 * 48 + 56) << "the narrowest world for 4 lanes";
        EXPECT_TRUE(track.fitsWorld());
        EXPECT_GE(track.rows(), 2) << width;
        EXPECT_FALSE(track.samples().empty());
        const auto pose = track.pose(track.restS(1), 0);
        EXPECT_TRUE(std::isfinite(pose.point.x) && std::isfinite(pose.point.y) && std::isfinite(pose.heading)) << width;
    }
}

// A server may ask for any count and any width; the geometry stays the size of a real race.
TEST(RaceTrack, AbsurdWidthsAndStationCountsAreClamped)
{
    struct Case { int stations; double width; std::size_t stationCount; double worldWidth; };
    // Station count and width are limited separately: the third case keeps its 10 stations while
    // only the width is cut.
    const Case cases[] = {
        {100'000, 390, race::maxStationCount, 390},
        {INT_MAX, 0, race::maxStationCount, 106 + 2 * 53 + 56},
        {10, 1e7, 10, RaceTrack::maxWidth},
        {INT_MAX, 1e300, race::maxStationCount, RaceTrack::maxWidth},
    };
    for (const auto &c : cases) {
        const RaceTrack track(c.stations, 6, {c.width, 0});
        SCOPED_TRACE(testing::Message() << c.stations << " stations, width " << c.width);
        EXPECT_EQ(track.stationS().size(), c.stationCount);
        EXPECT_DOUBLE_EQ(track.worldSize().width, c.worldWidth);
        EXPECT_LT(track.samples().size(), 50'000u);
        EXPECT_TRUE(track.fitsWorld());
        EXPECT_LT(track.startS(), track.stationS().front());
        EXPECT_LT(track.stationS().back(), track.finishS());
    }
}
