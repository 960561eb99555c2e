/*
 * Turns a finished RaceTrack into a list of sprites for the still part of the scene: ground, road
 * and markings. The constructor runs drawBackdrop, drawRoad and drawMarks, which append to
 * m_sprites, and then sorts by z. Within one z the append order survives and decides what covers
 * what. Stroke breaks polylines into rectangles and numbers them with its caller's counter. For
 * the stations drawMarks makes no sprites; it records their stripe poses and their badges' points,
 * texts and sizes.
 */
#include "core/race/RaceTrackDrawing.h"

#include <algorithm>
#include <cmath>

#include "core/race/RaceBackdropRandom.h"
#include "core/race/RaceScenePalette.h"
#include "core/race/RaceSceneSprites.h"
#include "core/race/RaceSpriteGroups.h"

namespace quendal {

namespace {

namespace pal = racePalette;
using namespace raceSprites;
using enum RaceSpriteGroups::Group;

// Marks add small steps to their base: start lines +1, finish squares +2, labels +5. The steps
// must stay below the gaps between these bases for the layers to keep their order.
constexpr double kBackdropZ = -100, kRoadZ = -50, kMarksZ = -40;

// Strokes a polyline with one plain quad per stretch (collinear points merged). Each quad of a
// line `lengthened` reaches half the line width times tan(half the bend) past its ends, which
// fills the outside of every bend as a round join would.
class Stroke {
public:
    Stroke(std::vector<SceneSprite> &out, std::uint32_t group, std::uint32_t &member)
        : m_out(out), m_group(group), m_member(member)
    {
    }

    void polyline(const std::vector<ScenePoint> &points, double width, SceneRgb colour, float alpha, double z,
                  bool lengthened)
    {
        const std::vector<ScenePoint> p = merged(points);
        for (std::size_t i = 0; i + 1 < p.size(); ++i) {
            const double angle = std::atan2(p[i + 1].y - p[i].y, p[i + 1].x - p[i].x);
            // The two ends of the whole line get no extra reach; the stream hides its own under
            // discs.
            double before = 0, after = 0;
            if (lengthened) {
                if (i > 0)
                    before = bendReach(std::atan2(p[i].y - p[i - 1].y, p[i].x - p[i - 1].x), angle, width);
                if (i + 2 < p.size())
                    after = bendReach(angle, std::atan2(p[i + 2].y - p[i + 1].y, p[i + 2].x - p[i + 1].x), width);
            }
            segment(p[i], p[i + 1], angle, before, after, width, colour, alpha, z);
        }
    }

    // Dashes of `on` points every `on + off` points along the polyline, from its start.
    void dashed(const std::vector<ScenePoint> &points, double on, double off, double width, SceneRgb colour, float alpha,
                double z)
    {
        const std::vector<ScenePoint> p = merged(points);
        // Carrying the distance over from stretch to stretch keeps the dash pattern running
        // through bends; a dash that spans a corner is drawn as two pieces.
        double along = 0; // distance from the polyline's start to p[i]
        for (std::size_t i = 0; i + 1 < p.size(); ++i) {
            const double dx = p[i + 1].x - p[i].x, dy = p[i + 1].y - p[i].y;
            const double length = std::hypot(dx, dy);
            const double angle = std::atan2(dy, dx);
            // The dashes that overlap [along, along + length].
            double dash = std::floor(along / (on + off)) * (on + off);
            for (; dash < along + length; dash += on + off) {
                // Clips the dash to this stretch. With 8 on and 10 off, a stretch from 20 to 50
                // starts at dash 18, which gives 0 to 6, then dash 36 gives 16 to 24. From 30 on,
                // dash 18 has already ended at 26, so b is negative and it is skipped.
                const double a = std::max(dash, along) - along, b = std::min(dash + on, along + length) - along;
                if (b <= a)
                    continue;
                const ScenePoint from{p[i].x + dx * a / length, p[i].y + dy * a / length};
                const ScenePoint to{p[i].x + dx * b / length, p[i].y + dy * b / length};
                segment(from, to, angle, 0, 0, width, colour, alpha, z);
            }
            along += length;
        }
    }

private:
    std::vector<SceneSprite> &m_out;
    std::uint32_t m_group;
    // A reference, so sprites the caller adds itself, such as the kerbs, continue the same
    // numbering and no id repeats within the group.
    std::uint32_t &m_member;

    // Drops repeated points, which would give stretches of zero length and a division by zero in
    // dashed(). A point straight ahead replaces the last one, so a row sampled every 2 points
    // becomes a single quad.
    static std::vector<ScenePoint> merged(const std::vector<ScenePoint> &points)
    {
        std::vector<ScenePoint> out;
        for (const ScenePoint &q : points) {
            if (!out.empty() && out.back() == q)
                continue;
            if (out.size() >= 2) {
                const ScenePoint &a = out[out.size() - 2], &b = out.back();
                const double cross = (b.x - a.x) * (q.y - b.y) - (b.y - a.y) * (q.x - b.x);
                const double dot = (b.x - a.x) * (q.x - b.x) + (b.y - a.y) * (q.y - b.y);
                // The dot product keeps a reversal as a corner: a line doubling back on itself
                // also has a cross product of 0.
                if (std::abs(cross) < 1e-9 && dot > 0) {
                    out.back() = q;
                    continue;
                }
            }
            out.push_back(q);
        }
        return out;
    }

    static double bendReach(double a, double b, double width)
    {
        double bend = std::abs(b - a);
        // Headings from atan2 jump by a full circle at ±pi, so the difference is folded to 0…pi:
        // 3.1 and -3.1 differ by 6.2, but the bend is about 0.08.
        bend = std::min(std::fmod(bend, 2 * M_PI), 2 * M_PI - std::fmod(bend, 2 * M_PI));
        // The cap of 1 radian bounds the reach at about 0.27 of the width; the tangent would grow
        // without limit as a bend nears a full reversal.
        return width / 2 * std::tan(std::min(bend, 1.0) / 2);
    }

    void segment(ScenePoint a, ScenePoint b, double angle, double before, double after, double width, SceneRgb colour,
                 float alpha, double z)
    {
        const double length = std::hypot(b.x - a.x, b.y - a.y) + before + after;
        // The rectangle is placed by its centre, so unequal reaches move it: 0 before and 4 after
        // make it 4 longer and shift it 2 forward.
        const double shift = (after - before) / 2;
        const double cx = (a.x + b.x) / 2 + std::cos(angle) * shift, cy = (a.y + b.y) / 2 + std::sin(angle) * shift;
        m_out.push_back(rect(sceneSpriteId(m_group, m_member++), cx, cy, length, width, angle, colour, alpha, z));
    }
};

} // namespace

RaceTrackDrawing::RaceTrackDrawing(RaceSceneArt &art, const RaceTrack &track,
                                   const std::vector<std::int64_t> &stationNumbers)
    : m_art(art)
{
    drawBackdrop(track, stationNumbers.size());
    drawRoad(track);
    drawMarks(track, stationNumbers);
    // Needed because drawMarks does not append in z order: the START label (+5) comes before the
    // finish squares (+2).
    std::stable_sort(m_sprites.begin(), m_sprites.end(), [](const SceneSprite &a, const SceneSprite &b) { return a.z < b.z; });
}

// RaceTrack gives poses by lane, so this takes lane 0 and undoes its sideways offset. With 2 lanes
// that offset is -8, and at heading 0 the lane lies at the centre's y - 8, to which 8 is added
// back.
RaceTrackDrawing::Pose RaceTrackDrawing::centreAt(const RaceTrack &track, double s)
{
    const RaceTrack::Pose p = track.pose(s, 0);
    const double o0 = track.laneOffset(0);
    return {p.point.x + o0 * std::sin(p.heading), p.point.y - o0 * std::cos(p.heading), p.heading};
}

// Places a label beside the road, clear of its edge by `offset`: towards lower y on the first row,
// towards higher y on the others. The row is the one nearest in y, which suits points on the
// straights.
ScenePoint RaceTrackDrawing::labelPoint(const RaceTrack &track, double s, double offset)
{
    const Pose c = centreAt(track, s);
    const std::vector<double> &rows = track.rowYs();
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (std::abs(rows[i] - c.y) < std::abs(rows[nearest] - c.y))
            nearest = i;
    }
    const double d = track.roadWidth() / 2 + offset;
    return {c.x, nearest == 0 ? c.y - d : c.y + d};
}

void RaceTrackDrawing::drawBackdrop(const RaceTrack &track, std::size_t stationCount)
{
    const double w = track.worldSize().width, h = track.worldSize().height;
    std::uint32_t member = 0;
    SceneSprite sand = rect(sceneSpriteId(backdrop, member++), -1000, -1000, w + 2000, h + 2000, 0, pal::sand, 1, kBackdropZ);
    // Anchored at its corner, the rectangle starts at (-1000, -1000) and reaches 1000 past the
    // world on each side.
    sand.anchorX = sand.anchorY = 0;
    m_sprites.push_back(std::move(sand));

    RaceBackdropRandom random(std::uint64_t(stationCount) + 20932);
    for (int i = 0; i < track.rows() + 3; ++i) {
        // Separate statements fix the order of the draws, which the order of function arguments
        // would not. A disc takes four draws, so a track with another row count also moves the
        // stream drawn after them.
        const double width = random.uniform(160, 340);
        const double ratio = random.uniform(0.45, 0.75);
        const double x = random.uniform(0, w);
        const double y = random.uniform(0, h);
        m_sprites.push_back(atlas(sceneSpriteId(backdrop, member++), "disc", x, y, width, width * ratio, pal::grass,
                                 pal::grassAlpha, kBackdropZ));
    }

    // The stream: a cubic curve from below the world to above it, with round ends.
    const double x0 = w * random.uniform(0.3, 0.7), x1 = w * random.uniform(0.3, 0.7);
    // The control points pull to one side and then the other, giving an S. The ends lie 20 outside
    // the world, so their discs of radius 9 stay out of it too.
    const ScenePoint p0{x0, -20}, c1{x0 + 0.3 * w, 0.35 * h}, c2{x0 - 0.3 * w, 0.65 * h}, p3{x1, h + 20};
    std::vector<ScenePoint> curve;
    constexpr int kSteps = 48;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = double(i) / kSteps, u = 1 - t;
        curve.push_back({u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x,
                         u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y});
    }
    Stroke(m_sprites, backdrop, member).polyline(curve, 18, pal::stream, pal::streamAlpha, kBackdropZ, true);
    for (const ScenePoint &end : {p0, p3})
        m_sprites.push_back(atlas(sceneSpriteId(backdrop, member++), "disc", end.x, end.y, 18, 18, pal::stream,
                                 pal::streamAlpha, kBackdropZ));
}

void RaceTrackDrawing::drawRoad(const RaceTrack &track)
{
    const double rw = track.roadWidth();
    const int lanes = track.laneCount();
    std::uint32_t member = 0;
    // The road's parts share one z, so they must be appended from bottom to top: surface, edge
    // lines, lane dashes, then kerbs and chevrons.
    Stroke stroke(m_sprites, road, member);

    std::vector<ScenePoint> centre;
    for (const race::Point &p : track.centerPath())
        centre.push_back({p.x, p.y});
    stroke.polyline(centre, rw, pal::road, 1, kRoadZ, true);

    // Shifts each sample at right angles to its heading, with the same sign as laneOffset(). A
    // positive offset therefore means higher y on rightward rows and lower y on leftward ones, and
    // the line stays on one side of the driver through the turns.
    const auto offsetLine = [&](double offset) {
        std::vector<ScenePoint> line;
        line.reserve(track.samples().size());
        for (const RaceTrack::Sample &s : track.samples())
            line.push_back({s.point.x - offset * std::sin(s.angle), s.point.y + offset * std::cos(s.angle)});
        return line;
    };
    stroke.polyline(offsetLine(-rw / 2), 2, pal::white, 0.9f, kRoadZ, true);
    stroke.polyline(offsetLine(rw / 2), 2, pal::white, 0.9f, kRoadZ, true);
    // Lines between lanes: 4 lanes give offsets -16, 0 and 16.
    for (int i = 1; i <= lanes - 1; ++i)
        stroke.dashed(offsetLine((i - lanes / 2.0) * RaceTrack::laneWidth), 8, 10, 1.2, pal::white, 0.35f, kRoadZ);

    const std::vector<RaceTrack::Range> &turns = track.turnRanges();
    for (std::size_t j = 0; j < turns.size(); ++j) {
        if (turns[j].lower > turns[j].upper)
            continue;
        // Turns bend alternately one way and the other, so the sign flips to keep the kerb on the
        // outside of the bend.
        const double side = j % 2 == 0 ? -1 : 1;
        // The step of 10 is measured on the centre line; on the longer outer arc the blocks, also
        // 10 long, stand apart.
        for (int k = 0; turns[j].lower + 10.0 * k <= turns[j].upper; ++k) {
            const Pose c = centreAt(track, turns[j].lower + 10.0 * k);
            const double d = side * (rw / 2 + 3);
            m_sprites.push_back(rect(sceneSpriteId(road, member++), c.x - d * std::sin(c.heading),
                                    c.y + d * std::cos(c.heading), 10, 5, c.heading, k % 2 == 0 ? pal::kerb : pal::white,
                                    1, kRoadZ));
        }
    }
    for (const RaceTrack::Range &straight : track.straightRanges()) {
        // A row needs more than 48 of length: the chevron sits 28 after its start and must be over
        // 20 from its end.
        if (!(straight.upper - 20 > straight.lower + 28))
            continue;
        const Pose c = centreAt(track, straight.lower + 28);
        SceneSprite chevron = atlas(sceneSpriteId(road, member++), "chevron", c.x, c.y, kChevronWidth, kChevronHeight,
                                    pal::white, 0.5f, kRoadZ);
        // The anchor puts the path's origin on the centre line, and the rotation turns the chevron
        // about that point.
        chevron.anchorX = kChevronAnchorX;
        chevron.rotation = c.heading;
        m_sprites.push_back(std::move(chevron));
    }
}

void RaceTrackDrawing::drawMarks(const RaceTrack &track, const std::vector<std::int64_t> &stationNumbers)
{
    const double rw = track.roadWidth();
    std::uint32_t member = 0;
    const auto label = [&](const std::string &text, ScenePoint at) {
        const RaceTextSize size = m_art.labelSize(text, 13);
        SceneSprite s = rect(sceneSpriteId(marks, member++), at.x, at.y, size.width, size.height, 0, pal::ink, 1, kMarksZ + 5);
        // The size in the name must match the one measured above, or the text would be stretched
        // to fit. The texture is white and takes its ink colour from the sprite.
        s.texture = {int(RaceTextureKind::label), raceTextName(13, text)};
        m_sprites.push_back(std::move(s));
    };

    // Two bars 3 wide, centred 3 to either side of the start, leave a gap of 3 between them.
    for (const double s : {track.startS() - 3, track.startS() + 3}) {
        const Pose c = centreAt(track, s);
        m_sprites.push_back(rect(sceneSpriteId(marks, member++), c.x, c.y, 3, rw, c.heading, pal::white, 1, kMarksZ + 1));
    }
    label("START", labelPoint(track, track.startS(), kLabelOffset));

    // The four vectors grow together, so one index means the same station in all of them. A
    // station without a given number shows its position, counted from 1.
    for (std::size_t i = 0; i < track.stationS().size(); ++i) {
        m_stripePoses.push_back(centreAt(track, track.stationS()[i]));
        m_badgePoints.push_back(labelPoint(track, track.stationS()[i], kLabelOffset));
        m_badgeTexts.push_back(std::to_string(i < stationNumbers.size() ? stationNumbers[i] : std::int64_t(i) + 1));
        m_badgeSizes.push_back(m_art.labelSize(m_badgeTexts.back(), 13));
    }

    // Squares of about 8 are resized to fill the road exactly: 4 lanes make it 74 wide, so 9
    // squares of 8.22 a side.
    const int n = std::max(int(std::floor(rw / 8)), 4);
    const double c = rw / n;
    const Pose finish = centreAt(track, track.finishS());
    for (int i = 0; i < n; ++i) {
        const double y = c * (i - (n - 1) / 2.0);
        for (const double x : {-c / 2, c / 2}) {
            // Makes a chequerboard of two columns: for i = 0 the square behind the line is ink and
            // the one ahead white, and for i = 1 the reverse.
            const bool white = (i % 2 == 1) == (x < 0);
            const ScenePoint at = turned(finish.x, finish.y, finish.heading, x, y);
            m_sprites.push_back(rect(sceneSpriteId(marks, member++), at.x, at.y, c, c, finish.heading,
                                    white ? pal::white : pal::ink, 1, kMarksZ + 2));
        }
    }
    label("ZIEL", labelPoint(track, track.finishS(), kLabelOffset));
}

} // namespace quendal
