#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/visuals/RibbonGeometry.h"
#include "core/visuals/RibbonGesture.h"

using namespace quendal;
using namespace quendal::RibbonGeometry;

namespace {

std::vector<RibbonFrame> framesOf(const std::vector<std::optional<std::string>> &classes, double thickness = 0.5)
{
    std::vector<RibbonFrame> frames;
    for (const auto &c : classes)
        frames.push_back({thickness, c});
    return frames;
}

// 50 slots across 70 points: one point per frame, frame i at x = 8 + i.
const Grid unitGrid(70, 100, 50);

} // namespace

TEST(RibbonGeometry, FrameSlotsFollowTheTemplateOrTheLearner)
{
    struct Case {
        std::size_t templateFrames, userFrames;
        bool live;
        int slots;
    };
    const Case cases[] = {
        {0, 0, false, 50},    {0, 0, true, 50},      {0, 70, false, 70},  {0, 70, true, 70},
        {100, 0, true, 144},  {100, 0, false, 100},  {100, 120, false, 120}, {100, 200, true, 144},
        {1, 0, true, 5},      {1, 30, false, 30},    {7, 0, true, 13},      // ⌊9.8⌋ + 4
    };
    for (const auto &c : cases)
        EXPECT_EQ(frameSlots(c.templateFrames, c.userFrames, c.live), c.slots)
            << c.templateFrames << " template, " << c.userFrames << " learner, live " << c.live;
}

TEST(RibbonGeometry, GridPlacesFramesEdgesAndSoundCentres)
{
    EXPECT_DOUBLE_EQ(unitGrid.step, 1.0);
    EXPECT_DOUBLE_EQ(Grid(390, 170, 144).step, (390.0 - 16) / (144 * 1.04 + 2));
    EXPECT_DOUBLE_EQ(unitGrid.x(0), 8);
    EXPECT_DOUBLE_EQ(unitGrid.x(12), 20);
    EXPECT_DOUBLE_EQ(unitGrid.centreY(), 52);
    // A silent frame is 4 points high; a full one reaches 0.36 × H + 2 either side.
    EXPECT_EQ(unitGrid.upper(3, 0), (Point{11, 50}));
    EXPECT_EQ(unitGrid.lower(3, 0), (Point{11, 54}));
    EXPECT_EQ(unitGrid.upper(3, 1), (Point{11, 14}));
    EXPECT_EQ(unitGrid.lower(3, 1), (Point{11, 90}));

    struct Centre {
        int frame, endFrame;
        double x;
    };
    const Centre centres[] = {
        {4, 6, 13},   // a two-frame sound is centred one frame after its start
        {4, 5, 12.5}, // exact halves
        {4, 4, 12.5}, // an end not after the start counts as one frame
        {4, 1, 12.5}, {0, 9, 12.5},
    };
    for (const auto &c : centres)
        EXPECT_DOUBLE_EQ(unitGrid.soundCentre(c.frame, c.endFrame), c.x) << c.frame << "…" << c.endFrame;
}

TEST(RibbonGeometry, TouchesMapToFramesFromZeroWithoutUpperLimit)
{
    struct Case {
        double px;
        int frame;
    };
    const Case cases[] = {{-20, 0}, {0, 0}, {7.9, 0}, {8, 0}, {8.99, 0}, {9, 1}, {10.5, 2}, {57.9, 49}, {500, 492}};
    for (const auto &c : cases)
        EXPECT_EQ(unitGrid.frameAt(c.px), c.frame) << c.px;
    // A view too narrow for frames has no positive step: every touch is frame 0.
    EXPECT_EQ(Grid(16, 170, 50).frameAt(30), 0);
    EXPECT_EQ(Grid(10, 170, 50).frameAt(30), 0);
}

TEST(RibbonGeometry, RunsShareTheirBoundaryFrames)
{
    using Classes = std::vector<std::optional<std::string>>;
    struct Case {
        const char *name;
        Classes classes;
        std::vector<RibbonGeometry::Run> runs;
    };
    const std::optional<std::string> none;
    const Case cases[] = {
        {"empty", {}, {}},
        {"one frame draws nothing", {"a"}, {}},
        {"two frames", {"a", "a"}, {{0, 1, "a"}}},
        {"class changes at frame 2 and 5",
         {"a", "a", "t", "t", "t", none, none},
         {{0, 2, "a"}, {2, 5, "t"}, {5, 6, none}}},
        {"absent classes are equal", {none, none, none}, {{0, 2, none}}},
        {"a change on the last frame starts no run", {"a", "a", "a", "t"}, {{0, 3, "a"}}},
        {"every frame new", {"a", "t", "a"}, {{0, 1, "a"}, {1, 2, "t"}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(runs(framesOf(c.classes)), c.runs) << c.name;
}

TEST(RibbonGeometry, SmoothEdgeCurvesThroughMidpoints)
{
    const Point p0{0, 0}, p1{2, 4}, p2{4, 0}, p3{6, 2};
    EXPECT_TRUE(smoothEdge({}).empty());
    EXPECT_TRUE(smoothEdge({p0}).empty());
    EXPECT_EQ(smoothEdge({p0, p1}), (std::vector<Segment>{{false, {}, p1}}));
    EXPECT_EQ(smoothEdge({p0, p1, p2, p3}),
              (std::vector<Segment>{{true, p1, {3, 2}}, {true, p2, {5, 1}}, {false, {}, p3}}));
}

TEST(RibbonGeometry, BandGoesAlongTheUpperEdgeAndBackAlongTheLower)
{
    const auto frames = framesOf({"a", "a", "a", "t", "t"}, 0);
    const RibbonGeometry::Run run{0, 3, "a"};
    const Shape shape = band(frames, run, unitGrid);
    EXPECT_EQ(shape.start, (Point{8, 50}));
    // Upper: 2 curves and a line to frame 3; a line down; lower: 2 curves and a line back to frame 0.
    ASSERT_EQ(shape.segments.size(), 7u);
    EXPECT_EQ(shape.segments[2], (Segment{false, {}, {11, 50}}));
    EXPECT_EQ(shape.segments[3], (Segment{false, {}, {11, 54}}));
    EXPECT_EQ(shape.segments[6], (Segment{false, {}, {8, 54}}));

    EXPECT_FALSE(outline(framesOf({"a"}), unitGrid));
    const auto edges = outline(frames, unitGrid);
    ASSERT_TRUE(edges);
    EXPECT_EQ(edges->first.start, (Point{8, 50}));
    EXPECT_EQ(edges->second.start, (Point{8, 54}));
    EXPECT_EQ(edges->second.segments.back().to, (Point{12, 54}));
}

TEST(RibbonGesture, TapsAndScrubsByTheSixPointThreshold)
{
    using Kind = RibbonGesture::Report::Kind;
    using Report = std::optional<RibbonGesture::Report>;
    const Report none;
    const auto tap = [](int f) { return Report{{Kind::tap, f}}; };
    const auto scrub = [](std::optional<int> f) { return Report{{Kind::scrub, f}}; };

    {
        RibbonGesture g; // a tap reports the frame under it
        g.press({20.5, 40});
        EXPECT_EQ(g.release({20.5, 40}, unitGrid), tap(12));
    }
    {
        RibbonGesture g; // a drag shorter than 6 points is still a tap, at the pressed frame
        g.press({20, 40});
        EXPECT_EQ(g.move({25.9, 40}, unitGrid), none);
        EXPECT_EQ(g.move({20, 45.9}, unitGrid), none);
        EXPECT_FALSE(g.scrubbing());
        EXPECT_EQ(g.release({24, 43}, unitGrid), tap(12));
    }
    {
        RibbonGesture g; // from 6 points on every move scrubs; lifting reports no frame
        g.press({20, 40});
        EXPECT_EQ(g.move({26, 40}, unitGrid), scrub(18));
        EXPECT_EQ(g.move({22, 40}, unitGrid), scrub(14)); // back inside the threshold: still scrubbing
        EXPECT_EQ(g.move({0, 40}, unitGrid), scrub(0));
        EXPECT_EQ(g.release({0, 40}, unitGrid), scrub(std::nullopt));
        EXPECT_EQ(g.release({0, 40}, unitGrid), none);
    }
    {
        RibbonGesture g; // a diagonal drag counts its distance, not its x alone
        g.press({20, 40});
        EXPECT_EQ(g.move({24.3, 44.3}, unitGrid), scrub(16));
    }
    {
        RibbonGesture g; // no press: nothing; a cancelled scrub ends, a cancelled tap says nothing
        EXPECT_EQ(g.move({40, 40}, unitGrid), none);
        EXPECT_EQ(g.release({40, 40}, unitGrid), none);
        g.press({2, 40});
        EXPECT_EQ(g.cancel(), none);
        g.press({2, 40});
        EXPECT_EQ(g.move({30, 40}, unitGrid), scrub(22));
        EXPECT_EQ(g.cancel(), scrub(std::nullopt));
        EXPECT_FALSE(g.scrubbing());
    }
    {
        RibbonGesture g; // left of the first frame is frame 0; far right beyond the ribbon
        g.press({1, 40});
        EXPECT_EQ(g.release({1, 40}, unitGrid), tap(0));
        g.press({300, 40});
        EXPECT_EQ(g.release({300, 40}, unitGrid), tap(292));
    }
}
