#pragma once
// Where the voice ribbon draws things: the frame slots across its width, the x of a frame, the
// band's edges, the runs of equal phone class that make its coloured shapes, the smoothed edge
// paths and the frame under a touch. Plain arithmetic on points; nothing here fails.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/visuals/RibbonFrame.h"

namespace quendal::RibbonGeometry {

// Room left and right of the frames, in points.
inline constexpr double kInset = 8;
// Slots when no template gives the ribbon a length.
inline constexpr int kMinSlots = 50;

// The number of frame slots across the width. With a template of n > 0 frames: while live
// ⌊n × 1.4⌋ + 4, so a slower learner still fits; otherwise the larger of n and the learner's
// frames. Without one: the larger of the learner's frames and 50.
int frameSlots(std::size_t templateFrames, std::size_t userFrames, bool isLive);

struct Point {
    double x = 0;
    double y = 0;

    bool operator==(const Point &) const = default;
};

// The ribbon's frame grid for one size of the view.
struct Grid {
    double width = 0;
    double height = 0;
    double step = 0; // points per frame

    Grid(double width, double height, int slots);

    double x(double frame) const { return kInset + frame * step; }
    double centreY() const { return 0.52 * height; }
    // Half the band's height at a thickness; a silent frame is still 4 points high.
    double halfHeight(double thickness) const { return 0.36 * height * thickness + 2; }
    Point upper(std::size_t frame, double thickness) const;
    Point lower(std::size_t frame, double thickness) const;
    // The centre x of a sound [frame, endFrame): half its length (at least one frame) after it starts.
    double soundCentre(int frame, int endFrame) const;
    // The frame under a horizontal position: never below 0, no upper limit.
    int frameAt(double px) const;
};

// Frames first … last (both included) of one phone class; a run shares its last frame with
// the next one.
struct Run {
    std::size_t first = 0;
    std::size_t last = 0;
    std::optional<std::string> phoneClass;

    bool operator==(const Run &) const = default;
};

// The runs of a frame list; none for fewer than 2 frames.
std::vector<Run> runs(const std::vector<RibbonFrame> &frames);

// One piece of a path: a straight line to `to`, or a quadratic curve to `to` through `control`.
struct Segment {
    bool curve = false;
    Point control;
    Point to;

    bool operator==(const Segment &) const = default;
};

// The smoothed edge through points p0 … pk−1 from the current point p0: quadratic curves to the
// midpoints of neighbours, then a line to the last point; two points give one line, fewer nothing.
std::vector<Segment> smoothEdge(const std::vector<Point> &points);

// A closed shape: start at `start`, follow `segments`, close.
struct Shape {
    Point start;
    std::vector<Segment> segments;
};

// The band over one run: its upper edges forward, a line down, its lower edges back.
Shape band(const std::vector<RibbonFrame> &frames, const Run &run, const Grid &grid);

// The template's outline: the upper (first) and lower (second) edges of all frames as open
// paths begun at frame 0; none for fewer than 2 frames.
std::optional<std::pair<Shape, Shape>> outline(const std::vector<RibbonFrame> &frames, const Grid &grid);

} // namespace quendal::RibbonGeometry
