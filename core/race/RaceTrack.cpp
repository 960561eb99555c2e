#include "core/race/RaceTrack.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quendal {
namespace {

constexpr double kPi = std::numbers::pi;

// The x-extent of one straight row; even rows run towards +x.
struct RowSpan {
    double start = 0;
    double end = 0;
    bool rightward = true;
};

struct Layout {
    double width = 0;
    double margin = 0;
    double radius = 0;
    int rows = 2;

    RowSpan row(int i) const
    {
        const bool last = i == rows - 1;
        if (i % 2 == 0)
            return {i == 0 ? margin : margin + radius, last ? width - margin : width - margin - radius, true};
        return {width - margin - radius, last ? margin : margin + radius, false};
    }
};

// Samples sit at the row's start and then every step while they do not pass its end.
int sampleCount(const RowSpan &r)
{
    const double room = r.rightward ? r.end + 0.01 - r.start : r.start - (r.end - 0.01);
    if (room < 0)
        return 0;
    return static_cast<int>(std::floor(room / RaceTrack::sampleStep)) + 1;
}

double sampledLength(const RowSpan &r) { return std::max(sampleCount(r) - 1, 0) * RaceTrack::sampleStep; }

double straightTotal(const Layout &layout)
{
    double total = 0;
    for (int i = 0; i < layout.rows; ++i)
        total += sampledLength(layout.row(i));
    return total;
}

// The narrowest world whose inner rows still hold half a station gap once the margin and the
// turn radius have given up all they can (see `layoutFor`); below it the stations would run
// off the road. Every phone is wider for up to 5 lanes; 6 lanes need 268.
double narrowestWidth(double roadWidth)
{
    const double margin = roadWidth / 2;
    const double radius = std::max(48.0, roadWidth / 2);
    return 2 * margin + 2 * radius + RaceTrack::stationSpacing / 2;
}

// Margin, turn radius and row count for the given road and width.
Layout layoutFor(int stations, double roadWidth, double width)
{
    Layout l;
    l.width = width;
    l.margin = roadWidth / 2 + 30;
    l.radius = std::clamp(0.75 * roadWidth, 48.0, 72.0);

    // On a narrow world with many lanes the inner rows (shortened by a turn at each end) can
    // vanish, and then no number of rows holds the stations. Give them at least half a station
    // gap: first from the outer padding, then from the turn radius, never so far that the
    // road leaves the world or neighbouring rows overlap.
    const double minInner = RaceTrack::stationSpacing / 2;
    double shortfall = minInner - (width - 2 * l.margin - 2 * l.radius);
    if (shortfall > 0) {
        const double take = std::min(shortfall / 2, l.margin - roadWidth / 2);
        l.margin -= take;
        shortfall -= 2 * take;
    }
    if (shortfall > 0)
        l.radius -= std::min(shortfall / 2, l.radius - std::max(48.0, roadWidth / 2));

    const double firstRow = (width - l.margin) - l.margin - l.radius;
    const double wanted = (stations + 2) * RaceTrack::stationSpacing + 2 * roadWidth;
    l.rows = std::max(2, static_cast<int>(std::ceil(wanted / std::max(firstRow, 1.0))));

    // The estimate above takes every row as long as the first, but inner rows are shorter by
    // the turn radius. Add rows until the real straights leave the stations at least half the
    // spacing apart between the start and finish stretches (0.5 + 1.4 road widths plus 0.9
    // spacings at each end).
    const double needed = 1.9 * roadWidth + 1.8 * RaceTrack::stationSpacing + (stations - 1) * RaceTrack::stationSpacing / 2;
    const bool innerRowsAddLength = sampledLength(Layout{width, l.margin, l.radius, 3}.row(1)) > 0;
    while (innerRowsAddLength && straightTotal(l) < needed)
        ++l.rows;
    return l;
}

} // namespace

RaceTrack::RaceTrack(int stationCount, int laneCount, race::Size worldSize)
{
    m_laneCount = std::clamp(laneCount, 2, 6);
    m_roadWidth = laneWidth * m_laneCount + 10;
    const int stations = std::clamp(stationCount, 1, race::maxStationCount);
    const double width = std::clamp(std::isfinite(worldSize.width) ? worldSize.width : 0.0, narrowestWidth(m_roadWidth), maxWidth);

    const Layout layout = layoutFor(stations, m_roadWidth, width);
    const double r = layout.radius;
    const int turnPoints = std::max(static_cast<int>(std::floor(kPi * r / 2)), 8);
    m_worldSize = {width, 2 * layout.margin + 2 * r * (layout.rows - 1)};

    auto addSample = [this](race::Point p, double angle) {
        const double s = m_samples.empty() ? 0.0 : m_samples.back().s + std::hypot(p.x - m_samples.back().point.x, p.y - m_samples.back().point.y);
        m_samples.push_back({p, angle, s});
    };
    auto currentS = [this] { return length(); };

    for (int i = 0; i < layout.rows; ++i) {
        const double y = layout.margin + 2 * r * i;
        m_rowYs.push_back(y);

        const RowSpan span = layout.row(i);
        const double rowStartS = currentS();
        const int count = sampleCount(span);
        for (int j = 0; j < count; ++j) {
            const double x = span.rightward ? span.start + sampleStep * j : span.start - sampleStep * j;
            addSample({x, y}, span.rightward ? 0.0 : kPi);
        }
        m_straightRanges.push_back({rowStartS, currentS()});

        if (i == layout.rows - 1)
            break;
        const double turnStartS = currentS();
        const bool afterEven = i % 2 == 0;
        const double cx = afterEven ? width - layout.margin - r : layout.margin + r;
        for (int j = 1; j <= turnPoints; ++j) {
            const double theta = j * kPi / turnPoints;
            const double phi = afterEven ? theta - kPi / 2 : -kPi / 2 - theta;
            addSample({cx + r * std::cos(phi), y + r + r * std::sin(phi)}, afterEven ? theta : phi - kPi / 2);
        }
        m_turnRanges.push_back({turnStartS, currentS()});
    }

    double total = 0;
    for (const auto &range : m_straightRanges)
        total += range.length();
    m_startS = arcLengthAtStraightDistance(0.5 * m_roadWidth);
    m_finishS = arcLengthAtStraightDistance(total - 1.4 * m_roadWidth);
    const double first = 0.5 * m_roadWidth + 0.9 * stationSpacing;
    const double last = total - 1.4 * m_roadWidth - 0.9 * stationSpacing;
    if (stations < 2) {
        m_stationS.push_back(arcLengthAtStraightDistance((first + last) / 2));
    } else {
        for (int j = 0; j < stations; ++j)
            m_stationS.push_back(arcLengthAtStraightDistance(first + (last - first) * j / (stations - 1)));
    }
}

double RaceTrack::arcLengthAtStraightDistance(double d) const
{
    if (m_straightRanges.empty())
        return length();
    for (const auto &range : m_straightRanges) {
        if (d <= range.length())
            return range.lower + d;
        d -= range.length();
    }
    return m_straightRanges.back().upper;
}

std::vector<race::Point> RaceTrack::centerPath() const
{
    std::vector<race::Point> path;
    path.reserve(m_samples.size());
    for (const auto &sample : m_samples)
        path.push_back(sample.point);
    return path;
}

double RaceTrack::laneOffset(int lane) const { return (lane - (m_laneCount - 1) / 2.0) * laneWidth; }

RaceTrack::Pose RaceTrack::pose(double s, int lane) const
{
    if (m_samples.empty())
        return {};
    s = std::isnan(s) ? 0.0 : std::clamp(s, 0.0, length());

    std::size_t lo = 0, hi = m_samples.size() - 1;
    if (m_samples.size() >= 3) {
        while (hi - lo > 1) {
            const std::size_t mid = (lo + hi) / 2;
            if (s >= m_samples[mid].s)
                lo = mid;
            else
                hi = mid;
        }
    }
    const Sample &a = m_samples[lo];
    const Sample &b = m_samples[hi];
    const double t = std::clamp((s - a.s) / std::max(b.s - a.s, 0.0001), 0.0, 1.0);

    // Turn the short way: headings of neighbouring samples may differ by a full circle.
    double delta = b.angle - a.angle;
    while (delta > kPi)
        delta -= 2 * kPi;
    while (delta < -kPi)
        delta += 2 * kPi;
    const double heading = a.angle + t * delta;

    const double u = laneOffset(lane);
    const race::Point centre{a.point.x + t * (b.point.x - a.point.x), a.point.y + t * (b.point.y - a.point.y)};
    return {{centre.x - u * std::sin(heading), centre.y + u * std::cos(heading)}, heading};
}

double RaceTrack::restS(int progress) const
{
    if (progress < 1)
        return std::max(m_startS - 0.35 * m_roadWidth, 0.0);
    if (progress <= static_cast<int>(m_stationS.size()))
        return m_stationS[static_cast<std::size_t>(progress - 1)] - 0.2 * m_roadWidth;
    return std::min(m_finishS + 0.7 * m_roadWidth, length());
}

bool RaceTrack::fitsWorld() const
{
    const race::Rect world{{0, 0}, m_worldSize};
    return std::all_of(m_samples.begin(), m_samples.end(), [&](const Sample &s) { return world.contains(s.point); });
}

bool RaceTrack::isStraight(double s) const
{
    return std::any_of(m_straightRanges.begin(), m_straightRanges.end(), [&](const Range &r) { return r.contains(s); });
}

} // namespace quendal
