/*
 * Turns ribbon frames into drawable paths, with no state kept between calls. The slot count from
 * frameSlots fixes a Grid's step, which converts frames to x positions and, in frameAt, a touch
 * back to a frame. A Run from runs gives band the frames of one closed shape, while outline takes
 * the whole list as two open edges. Both pass their points through smoothEdge.
 */
#include "core/visuals/RibbonGeometry.h"

#include <algorithm>
#include <cmath>

namespace quendal::RibbonGeometry {

int frameSlots(std::size_t templateFrames, std::size_t userFrames, bool isLive)
{
    const auto user = static_cast<int>(userFrames);
    if (templateFrames > 0) {
        const auto n = static_cast<int>(templateFrames);
        if (isLive)
            return static_cast<int>(std::floor(n * 1.4)) + 4;
        return std::max(n, user);
    }
    return std::max(user, kMinSlots);
}

// The divisor adds some slack to the slots asked for: at width 376 with 50 slots, 360 / 54 gives
// about 6.67 points per frame.
Grid::Grid(double width, double height, int slots)
    : width(width), height(height), step((width - 2 * kInset) / (slots * 1.04 + 2))
{
}

Point Grid::upper(std::size_t frame, double thickness) const
{
    return {x(static_cast<double>(frame)), centreY() - halfHeight(thickness)};
}

Point Grid::lower(std::size_t frame, double thickness) const
{
    return {x(static_cast<double>(frame)), centreY() + halfHeight(thickness)};
}

double Grid::soundCentre(int frame, int endFrame) const
{
    return x(frame + std::max(endFrame - frame, 1) / 2.0);
}

int Grid::frameAt(double px) const
{
    const double frame = (px - kInset) / step;
    // A non-positive step (a view 16 points wide or less) has no frames to point at.
    if (!std::isfinite(frame) || frame <= 0)
        return 0;
    // Capped before the cast, because converting a double beyond the range of int is undefined.
    return static_cast<int>(std::min(frame, 1e9));
}

// Classes a, a, b, b give {0, 2, a} and {2, 3, b}: the shared frame 2 leaves no gap between
// neighbouring bands.
std::vector<Run> runs(const std::vector<RibbonFrame> &frames)
{
    std::vector<Run> out;
    if (frames.size() < 2)
        return out;
    const std::size_t last = frames.size() - 1;
    std::size_t v = 0;
    while (v < last) {
        std::size_t e = v + 1;
        while (e < last && frames[e].phoneClass == frames[v].phoneClass)
            ++e;
        out.push_back({v, e, frames[v].phoneClass});
        v = e;
    }
    return out;
}

std::vector<Segment> smoothEdge(const std::vector<Point> &points)
{
    std::vector<Segment> out;
    const std::size_t k = points.size();
    if (k < 2)
        return out;
    // Each inner point only pulls the curve and is not touched by it. Three points give one curve,
    // ending midway between the second and third, then the line.
    for (std::size_t i = 1; i + 1 < k; ++i) {
        const Point mid{(points[i].x + points[i + 1].x) / 2, (points[i].y + points[i + 1].y) / 2};
        out.push_back({true, points[i], mid});
    }
    out.push_back({false, {}, points[k - 1]});
    return out;
}

Shape band(const std::vector<RibbonFrame> &frames, const Run &run, const Grid &grid)
{
    std::vector<Point> upper;
    std::vector<Point> lower;
    for (std::size_t i = run.first; i <= run.last && i < frames.size(); ++i)
        upper.push_back(grid.upper(i, frames[i].thickness));
    // The test runs before the decrement, so the unsigned index can reach 0 without wrapping. The
    // clamp matches the loop above, so both edges cover the same frames.
    for (std::size_t i = std::min(run.last + 1, frames.size()); i-- > run.first;)
        lower.push_back(grid.lower(i, frames[i].thickness));

    Shape shape;
    if (upper.empty())
        return shape;
    shape.start = upper.front();
    shape.segments = smoothEdge(upper);
    shape.segments.push_back({false, {}, lower.front()});
    const auto back = smoothEdge(lower);
    shape.segments.insert(shape.segments.end(), back.begin(), back.end());
    return shape;
}

std::optional<std::pair<Shape, Shape>> outline(const std::vector<RibbonFrame> &frames, const Grid &grid)
{
    if (frames.size() < 2)
        return std::nullopt;
    std::vector<Point> upper;
    std::vector<Point> lower;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        upper.push_back(grid.upper(i, frames[i].thickness));
        lower.push_back(grid.lower(i, frames[i].thickness));
    }
    return std::pair{Shape{upper.front(), smoothEdge(upper)}, Shape{lower.front(), smoothEdge(lower)}};
}

} // namespace quendal::RibbonGeometry
