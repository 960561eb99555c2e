/*
 * Turns stored racer state into a z-ordered sprite list, one frame at a time. Calls such as move,
 * cross or highlight only change state; time passes only in frame, which first runs update
 * (driving, choosing the camera's goal), then runActions (easing, start times, expiry), and then
 * the append methods, which read the result. Cars, marks and absences are looked up by racer id.
 * Progress, marks and absences are stored even when no car exists yet, so that rebuild can make
 * the cars from them.
 */
#include "core/race/RaceScene.h"

#include <algorithm>
#include <cmath>

#include "core/race/RaceScenePalette.h"
#include "core/race/RaceSceneSprites.h"

namespace quendal {

namespace {

namespace pal = racePalette;
using namespace raceSprites;

// z of the layers inside the world, and of the ring and the confetti.
constexpr double kCarZ = 10, kTagZ = 60, kEffectZ = 80, kRingZ = 5, kConfettiZ = 300;

// The clamp on f lets callers pass times beyond a phase's end: the value then holds at b.
double lerp(double a, double b, double f) { return a + (b - a) * std::clamp(f, 0.0, 1.0); }

// The confetti's colours, one emitter each.
constexpr SceneRgb kConfettiColours[] = {pal::accent, {0.89f, 0.64f, 0.10f}, {0.13f, 0.56f, 0.31f},
                                         {0.80f, 0.22f, 0.22f}, {0.15f, 0.39f, 0.85f}};
constexpr double kConfettiLife = 5;
// Both lifetimes have to agree with the phase limits written out in appendEffects, where the cross
// fades from 2.25 to 2.65 and the emoji from 1.98 to 2.33. A shorter life would cut the fade off.
constexpr double kCrossLife = 2.65; // grow 0.15, settle 0.1, stay 2, fade 0.4
constexpr double kEmojiLife = 2.33; // rise 0.18, stay 1.8, fade 0.35

} // namespace

// The art is held by reference and must outlive the scene.
RaceScene::RaceScene(RaceSceneArt &art, std::uint64_t seed, double width, double height)
    : m_art(art), m_random(seed), m_width(width), m_height(height)
{
}

// The pointer leads into m_players, so it must not be kept across setRacers.
const RaceScene::Player *RaceScene::player(const std::string &id) const
{
    const auto it = std::find_if(m_players.begin(), m_players.end(), [&](const Player &p) { return p.id == id; });
    return it == m_players.end() ? nullptr : &*it;
}

void RaceScene::setRacers(std::vector<Player> players, std::vector<std::int64_t> stationNumbers)
{
    m_players = std::move(players);
    m_stationNumbers = std::move(stationNumbers);
    // Only the progress is forgotten, which puts each car back at progress 0. Marks, absences and
    // the highlight stay, and new tags pick them up by id.
    m_at.clear();
    if (m_built)
        rebuild();
}

void RaceScene::present()
{
    if (m_built)
        return;
    m_built = true;
    rebuild();
}

void RaceScene::resize(double width, double height)
{
    // The world's width does not depend on the view, so a new size needs no rebuild, only a camera
    // that is back within its limits.
    m_width = width;
    m_height = height;
    if (m_built)
        clampCamera();
}

// ---- Geometry

RaceScene::Pose RaceScene::carPose(const Car &car) const
{
    // Needs a track; callers check m_track first.
    const RaceTrack::Pose p = m_track->pose(car.s, car.lane);
    return {p.point.x, p.point.y, p.heading};
}

ScenePoint RaceScene::labelPoint(double s, double offset) const
{
    if (!m_track)
        return {};
    return RaceTrackDrawing::labelPoint(*m_track, s, offset);
}

ScenePoint RaceScene::focusPoint() const
{
    if (m_track) {
        for (const Player &p : m_players) {
            if (!p.isSelf)
                continue;
            const auto it = m_cars.find(p.id);
            if (it == m_cars.end())
                continue;
            const Pose pose = carPose(it->second);
            // The camera looks ahead of the own car, further while it drives. At heading 0 and x =
            // 200 the focus is x = 270 when driving and 230 when waiting. The 0.5 is the same
            // arrival tolerance as in update.
            const double lead = std::abs(it->second.target - it->second.s) > 0.5 ? 70 : 30;
            return {pose.x + std::cos(pose.heading) * lead, pose.y + std::sin(pose.heading) * lead};
        }
        return {m_track->worldSize().width / 2, m_track->worldSize().height / 2};
    }
    return {m_width / 2, m_height / 2};
}

void RaceScene::clampCamera()
{
    if (!m_track)
        return;
    const double w = m_track->worldSize().width, h = m_track->worldSize().height;
    // Half the visible area in world units. With a view 390 wide at scale 1, hw is 195, so in a
    // world 780 wide the camera stays between 195 and 585. At scale 2.12 the view covers more than
    // the world, and the camera takes the middle, 390.
    const double hw = m_width * 0.5 * m_camScale, hh = m_height * 0.5 * m_camScale;
    m_camX = w > 2 * hw ? std::min(std::max(m_camX, hw), w - hw) : w / 2;
    m_camY = h > 2 * hh ? std::min(std::max(m_camY, hh), h - hh) : h / 2;
}

// ---- Building

void RaceScene::rebuild()
{
    // The minimums give a track of one station and two lanes even when both lists are empty.
    m_track.emplace(std::max(int(m_stationNumbers.size()), 1), std::max(int(m_players.size()), 2),
                    race::Size{kWorldWidth, 0});
    m_drawing.emplace(m_art, *m_track, m_stationNumbers);

    m_cars.clear();
    for (const Player &p : m_players) {
        // A car is made at rest at its last reported progress, so a rebuild during a drive puts it
        // straight at its destination.
        const auto at = m_at.find(p.id);
        m_cars[p.id] = makeCar(p, m_track->restS(at == m_at.end() ? 0 : at->second));
    }
    // Setting the same station again clears the pulse's start, so the pulse begins afresh on the
    // next frame.
    if (m_highlight)
        highlight(m_highlight);
    // The scale has to be set before clampCamera, which derives the visible area from it.
    m_camScale = 1;
    const ScenePoint focus = focusPoint();
    m_camX = focus.x;
    m_camY = focus.y;
    clampCamera();
}

std::string RaceScene::tagText(const Player &p) const
{
    // With two marks, an absence and the default word, "Anna" becomes "Anna ✕2 · away".
    std::string text = p.name;
    if (const auto m = m_marks.find(p.id); m != m_marks.end() && m->second >= 1)
        text += " \u2715" + std::to_string(m->second);
    if (m_absent.contains(p.id))
        text += " \u00B7 " + m_awayWord;
    return text;
}

RaceScene::Car RaceScene::makeCar(const Player &p, double s) const
{
    Car car;
    car.s = car.target = s;
    car.lane = p.lane;
    car.alpha = p.isGhost ? 0.5 : 1;
    car.tag = tagText(p);
    // Text width at size 9 plus 12 of padding; setMarks repeats this sum and has to stay in step
    // with it.
    car.tagWidth = m_art.labelSize(car.tag, 9).width + 12;
    return car;
}

// ---- Operations

double RaceScene::move(const std::string &id, int progress)
{
    // Stored before the car is looked up, so a move made before the first build still decides
    // where the car will appear.
    m_at[id] = progress;
    const auto it = m_cars.find(id);
    if (it == m_cars.end() || !m_track)
        return 0.3;
    Car &car = it->second;
    car.target = m_track->restS(progress);
    // Cars do not drive backwards: a target behind the car moves it there at once, and the result
    // is then the minimum, 0.25 + 0.15 = 0.4 seconds.
    if (car.target < car.s)
        car.s = car.target;
    // An estimate at full speed: 340 points give 2 + 0.15 = 2.15 seconds. The slower last stretch
    // in update is not worked out here.
    return std::max((car.target - car.s) / kCarSpeed, 0.25) + 0.15;
}

void RaceScene::place(const std::string &id, int progress)
{
    m_at[id] = progress;
    const auto it = m_cars.find(id);
    if (it == m_cars.end() || !m_track)
        return;
    // With s equal to target, update has nothing left to drive.
    it->second.s = it->second.target = m_track->restS(progress);
}

void RaceScene::setMarks(const std::string &id, std::optional<int> count)
{
    if (count)
        m_marks[id] = *count;
    else
        m_marks.erase(id);
    // The count is already stored at this point because tagText reads it from m_marks. Without a
    // car, the next build makes the tag from it.
    const auto it = m_cars.find(id);
    const Player *p = player(id);
    if (it == m_cars.end() || !p || !m_track)
        return;
    // A new tag on the same car.
    it->second.tag = tagText(*p);
    it->second.tagWidth = m_art.labelSize(it->second.tag, 9).width + 12;
}

void RaceScene::setAbsent(const std::string &id, bool absent)
{
    if (absent)
        m_absent.insert(id);
    else
        m_absent.erase(id);
    const auto it = m_cars.find(id);
    const Player *p = player(id);
    if (it == m_cars.end() || !p)
        return;
    // Absence takes precedence over the ghost's half transparency.
    it->second.alpha = absent ? 0.35 : p->isGhost ? 0.5 : 1;
    const auto marks = m_marks.find(id);
    // Passes the stored count back unchanged, just to have the tag's text and width made again
    // with or without the away word.
    setMarks(id, marks == m_marks.end() ? std::nullopt : std::optional<int>(marks->second));
}

void RaceScene::highlight(std::optional<int> station)
{
    m_highlight = station;
    // Every stripe's pulse stops; the highlighted one starts its own on the next frame.
    m_pulseStart.reset();
}

void RaceScene::showOverview(double seconds)
{
    if (!m_track)
        return;
    // Counts from the time of the last frame, as no current time is passed in.
    m_overviewUntil = m_lastTime + seconds;
    const double w = m_track->worldSize().width, h = m_track->worldSize().height;
    // World units per view point in each direction. The larger one fits the whole track, with 6%
    // to spare and never below 1: a world 780 wide in a view 390 wide gives 2, hence 2.12 if the
    // width decides.
    const double sx = w / std::max(m_width, 1.0);
    const double sy = m_height < 1 ? h : h / m_height;
    // Replaces any camera action under way. The zeros and the 1 are placeholders, as runActions
    // fills in the start values from wherever the camera is on the next frame.
    m_camAction = CameraAction{std::nullopt, 0, 0, 1, w / 2, h / 2, std::max(std::max(sx, sy) * 1.06, 1.0)};
}

void RaceScene::cross(const std::string &id)
{
    const auto it = m_cars.find(id);
    if (it == m_cars.end() || !m_track)
        return;
    const Pose pose = carPose(it->second);
    // The position is taken once, so the cross stays on the spot while the car drives on. Its size
    // is measured at 26, the size that appendEffects names for the texture. The serial gives each
    // effect its own sprite id.
    m_effects.push_back({true, "\u2715", pose.x, pose.y + 22, m_art.labelSize("\u2715", 26), std::nullopt, m_effectSerial++});
}

void RaceScene::emoji(const std::string &id, const std::string &text)
{
    const auto it = m_cars.find(id);
    if (it == m_cars.end() || !m_track)
        return;
    const Pose pose = carPose(it->second);
    m_effects.push_back({false, text, pose.x, pose.y + 20, m_art.emojiSize(text, 22), std::nullopt, m_effectSerial++});
}

void RaceScene::confetti()
{
    for (const SceneRgb &colour : kConfettiColours) {
        // One call adds five emitters, each with its own group number, so bursts that overlap keep
        // their sprites apart.
        ParticleConfig c;
        c.texture = {int(RaceTextureKind::atlas), "confetti"};
        c.textureWidth = kConfettiWidth;
        c.textureHeight = kConfettiHeight;
        c.colour = colour;
        c.colourBlend = 1;
        c.birthRate = 28;
        c.toEmit = 60;
        c.lifetime = {3.4, 0.8};
        // The emitter works in view units around the camera's centre; appendConfetti converts its
        // sprites to world units.
        c.rangeX = m_width;
        c.angle = {-M_PI / 2, 0.5};
        c.speed = {55, 35};
        c.accelerationY = -60;
        c.rotationSpeed = 3;
        c.rotation = {0, M_PI};
        c.scale = {0.9, 0.4};
        c.alphaSpeed = -0.22;
        ParticleEmitter emitter(c);
        // Children of the camera: at the top edge of the visible area.
        emitter.y = m_height / 2 + 12;
        m_confetti.push_back({std::move(emitter), m_nextConfetti++, std::nullopt, 0});
    }
}

std::optional<RaceScene::CarView> RaceScene::car(const std::string &id) const
{
    const auto it = m_cars.find(id);
    if (it == m_cars.end() || !m_track)
        return std::nullopt;
    const Car &c = it->second;
    const Pose pose = carPose(c);
    return CarView{c.s, c.target, c.lane, c.alpha, c.tag, c.tagWidth, {pose.x, pose.y}, pose.heading};
}

// ---- Frames

void RaceScene::update(double t)
{
    // A last time of 0 stands for no earlier frame, and the cars do not move then. After a long
    // gap, the cap lets a car go on by at most 0.05 * 170 = 8.5 points instead of leaping ahead.
    const double dt = m_lastTime == 0 ? 0 : std::min(t - m_lastTime, kMaxStep);
    m_lastTime = t;
    for (auto &[id, car] : m_cars) {
        if (std::abs(car.target - car.s) <= 0.5)
            continue;
        const double r = car.target - car.s;
        // With 15 points left the speed is half, 85 per second. From 9 points on it stays at 0.3 *
        // 170 = 51, as a purely proportional speed would let the car creep ever more slowly.
        const double v = r < kSlowStretch ? std::max(r / kSlowStretch, 0.3) * kCarSpeed : kCarSpeed;
        car.s = std::min(car.s + dt * v, car.target);
    }
    // Cars have already been moved above, so they keep driving during an overview while the camera
    // is left to its action.
    if (t < m_overviewUntil)
        return;
    // After an overview, the camera eases back to scale 1. Its goal is the focus at this moment;
    // following takes over once the action is done.
    if (m_camScale != 1 && !m_camAction) {
        const ScenePoint focus = focusPoint();
        m_camAction = CameraAction{std::nullopt, 0, 0, 1, focus.x, focus.y, 1};
    } else if (!m_camAction) {
        const ScenePoint focus = focusPoint();
        // Closes 8% of the gap on each frame whatever its duration: a gap of 100 becomes 92, then
        // 84.64.
        m_camX += (focus.x - m_camX) * kFollow;
        m_camY += (focus.y - m_camY) * kFollow;
        clampCamera();
    }
}

void RaceScene::runActions(double t)
{
    if (m_camAction) {
        CameraAction &a = *m_camAction;
        // The action starts with the first frame that sees it, so the time between request and
        // drawing does not shorten the ease.
        if (!a.start) {
            a.start = t;
            a.fromX = m_camX;
            a.fromY = m_camY;
            a.fromScale = m_camScale;
        }
        const double f = (t - *a.start) / kCameraEase;
        m_camX = lerp(a.fromX, a.toX, f);
        m_camY = lerp(a.fromY, a.toY, f);
        m_camScale = lerp(a.fromScale, a.toScale, f);
        if (f >= 1)
            m_camAction.reset();
    }
    if (m_highlight && !m_pulseStart)
        m_pulseStart = t;
    // Start times must be set before the erase below and before appendEffects, as both read
    // e.start without checking it.
    for (Effect &e : m_effects) {
        if (!e.start)
            e.start = t;
    }
    std::erase_if(m_effects, [&](const Effect &e) { return t - *e.start >= (e.isCross ? kCrossLife : kEmojiLife); });
    for (Confetti &c : m_confetti) {
        // Setting last to t as well makes the emitter's first advance a step of zero.
        if (!c.start)
            c.start = c.last = t;
        c.emitter.advance(t - c.last, m_random);
        c.last = t;
    }
    // The emitter goes with any pieces it still holds.
    std::erase_if(m_confetti, [&](const Confetti &c) { return t - *c.start >= kConfettiLife; });
}

const SceneFrame &RaceScene::frame(double t)
{
    m_frame.width = m_width;
    m_frame.height = m_height;
    m_frame.sprites.clear();
    // Before the first build the clock is not touched either, so m_lastTime stays 0. The returned
    // reference is to m_frame, which the next call overwrites.
    if (!m_built || !m_track)
        return m_frame;
    // update comes first so that a camera action it creates begins in this same frame.
    update(t);
    runActions(t);
    // The frame takes a zoom, the inverse of the scale: scale 2 becomes 0.5.
    m_frame.camera = {m_camX, m_camY, 1 / m_camScale};

    m_frame.sprites.reserve(m_drawing->sprites().size() + 64);
    m_frame.sprites = m_drawing->sprites();
    // An index rather than an iterator, since the appends below may reallocate the vector.
    const auto dynamicBegin = std::ptrdiff_t(m_frame.sprites.size());
    appendDynamic(m_frame.sprites, t);
    appendCars(m_frame.sprites);
    appendEffects(m_frame.sprites, t);
    appendConfetti(m_frame.sprites);
    const auto by = [](const SceneSprite &a, const SceneSprite &b) { return a.z < b.z; };
    // Only the new sprites are sorted; the merge then relies on the fixed drawing already being in
    // z order. Both steps are stable, so at equal z the fixed sprites come first and the others
    // keep the order in which they were appended.
    std::stable_sort(m_frame.sprites.begin() + dynamicBegin, m_frame.sprites.end(), by);
    std::inplace_merge(m_frame.sprites.begin(), m_frame.sprites.begin() + dynamicBegin, m_frame.sprites.end(), by);
    return m_frame;
}

void RaceScene::appendDynamic(std::vector<SceneSprite> &out, double t) const
{
    // Stripes, badges and their numbers follow the highlight.
    const int lit = m_highlight ? *m_highlight - 1 : -1;
    double pulse = 1;
    if (m_pulseStart) {
        // A cycle lasts 1.2 seconds, up to 1.8 times the width and back. At phase 0.3 the factor
        // is 1.4, which makes a stripe of 4 units 5.6 wide.
        const double phase = std::fmod(t - *m_pulseStart, 1.2);
        pulse = phase < 0.6 ? lerp(1, 1.8, phase / 0.6) : lerp(1.8, 1, (phase - 0.6) / 0.6);
    }
    const double rw = m_track->roadWidth();
    const std::vector<Pose> &stripePoses = m_drawing->stripePoses();
    const std::vector<ScenePoint> &badgePoints = m_drawing->badgePoints();
    for (std::size_t k = 0; k < stripePoses.size(); ++k) {
        const Pose &p = stripePoses[k];
        // The highlight counts from 1 and k from 0, so station 3 lights k = 2. Without a
        // highlight, lit is -1 and matches nothing.
        const bool on = int(k) == lit;
        out.push_back(rect(sceneSpriteId(stripes, std::uint32_t(k)), p.x, p.y, 4 * (on ? pulse : 1), rw, p.heading,
                           on ? pal::accent : pal::white, 1, -39));
    }
    for (std::size_t k = 0; k < badgePoints.size(); ++k) {
        const ScenePoint &b = badgePoints[k];
        const bool on = int(k) == lit;
        // Two discs at the same z form the badge: the second covers the first except for a rim of
        // 2 units, so their order matters. Each badge uses two ids, 2k and 2k + 1.
        out.push_back(atlas(sceneSpriteId(badges, std::uint32_t(2 * k)), "disc", b.x, b.y, 26, 26, pal::accent, 1, -37));
        out.push_back(atlas(sceneSpriteId(badges, std::uint32_t(2 * k + 1)), "disc", b.x, b.y, 22, 22,
                            on ? pal::accent : pal::white, 1, -37));
        // Texts and sizes are read with the index of badgePoints, so the three lists must be
        // equally long.
        const std::string &text = m_drawing->badgeTexts()[k];
        const RaceTextSize &size = m_drawing->badgeSizes()[k];
        SceneSprite label = rect(sceneSpriteId(badgeLabels, std::uint32_t(k)), b.x, b.y, size.width, size.height, 0,
                                 on ? pal::white : pal::accent, 1, -36);
        label.texture = {int(RaceTextureKind::label), raceTextName(13, text)};
        out.push_back(std::move(label));
    }
}

ScenePoint RaceScene::tagPlace(const Pose &pose, double distance, double width, double height) const
{
    const double worldW = m_track->worldSize().width, worldH = m_track->worldSize().height;
    const auto onMap = [&](ScenePoint q) {
        return q.x - width / 2 >= 0 && q.x + width / 2 <= worldW && q.y - height / 2 >= 0 && q.y + height / 2 <= worldH;
    };
    const double dx = distance * std::cos(pose.heading), dy = distance * std::sin(pose.heading);
    ScenePoint at{pose.x - dx, pose.y - dy};
    // The tag moves ahead only if it fits there completely. At x = 30, heading 0, distance 43 and
    // width 50.8, trailing would centre it at -13, so it goes to 73. If neither side fits, it
    // stays behind and is pushed onto the map below.
    if (!onMap(at) && onMap({pose.x + dx, pose.y + dy}))
        at = {pose.x + dx, pose.y + dy};
    // A map narrower than the tag keeps its left (top) edge.
    at.x = std::max(std::min(at.x, worldW - width / 2), width / 2);
    at.y = std::max(std::min(at.y, worldH - height / 2), height / 2);
    return at;
}

void RaceScene::appendCars(std::vector<SceneSprite> &out) const
{
    bool ringShown = false;
    for (std::size_t i = 0; i < m_players.size(); ++i) {
        const Player &p = m_players[i];
        const auto it = m_cars.find(p.id);
        if (it == m_cars.end())
            continue;
        const Car &car = it->second;
        const Pose pose = carPose(car);
        // The own car lies above the others where they overlap.
        const double z = kCarZ + (p.isSelf ? 2 : 1);
        // Three ids per racer, for body, windscreen and rear: index 2 uses 6, 7 and 8.
        const auto member = std::uint32_t(3 * i);
        const float alpha = float(car.alpha);
        SceneSprite body = atlas(sceneSpriteId(cars, member), "car-body", pose.x, pose.y, kCarBodyWidth, kCarBodyHeight,
                                 raceColor(p.color), alpha, z);
        body.rotation = pose.heading;
        out.push_back(std::move(body));
        const ScenePoint front = turned(pose.x, pose.y, pose.heading, 4.42, 0);
        SceneSprite windscreen = atlas(sceneSpriteId(cars, member + 1), "car-windscreen", front.x, front.y,
                                       kWindscreenWidth, kWindscreenHeight, pal::white, 0.85f * alpha, z);
        windscreen.rotation = pose.heading;
        out.push_back(std::move(windscreen));
        const ScenePoint back = turned(pose.x, pose.y, pose.heading, -8.58, 0);
        SceneSprite rear = atlas(sceneSpriteId(cars, member + 2), "car-rear", back.x, back.y, kRearWidth, kRearHeight,
                                 pal::white, 0.4f * alpha, z);
        rear.rotation = pose.heading;
        out.push_back(std::move(rear));

        // The tag trails the car along its heading and stays upright; where trailing would take it
        // off the map (a car at the start), it leads, and it never leaves the map.
        const double d = car.tagWidth / 2 + 13 + 5;
        const double tagW = car.tagWidth + 0.8, tagH = 13.8;
        const ScenePoint tagAt = tagPlace(pose, d, tagW, tagH);
        // The tag does not use the car's alpha, so an absent racer's name stays fully opaque while
        // the car fades.
        SceneSprite tag = rect(sceneSpriteId(tags, std::uint32_t(i)), tagAt.x, tagAt.y, tagW, tagH, 0, pal::white,
                               p.isGhost ? 0.6f : 1.f, kTagZ);
        tag.colourBlend = 0;
        tag.texture = {int(RaceTextureKind::tag), raceTextName(p.isSelf ? 1 : 0, car.tag)};
        out.push_back(std::move(tag));

        // The ring has one fixed sprite id, so it is added at most once per frame. Its z places it
        // beneath the cars.
        if (p.isSelf && !ringShown) {
            ringShown = true;
            out.push_back(atlas(sceneSpriteId(ring, 0), "ring", pose.x, pose.y, kRingSize, kRingSize, pal::accent, 1, kRingZ));
        }
    }
}

void RaceScene::appendEffects(std::vector<SceneSprite> &out, double t) const
{
    for (const Effect &e : m_effects) {
        const double a = t - *e.start;
        double scale = 1, alpha = 1, rise = 0;
        if (e.isCross) {
            // Grows past full size and settles: scale 0.7 at 0.075 seconds, 1.2 at 0.15, 1.1 at
            // 0.2, and 1 from 0.25 on.
            scale = a < 0.15 ? lerp(0.2, 1.2, a / 0.15) : a < 0.25 ? lerp(1.2, 1.0, (a - 0.15) / 0.1) : 1.0;
            alpha = a < 2.25 ? 1 : lerp(1, 0, (a - 2.25) / 0.4);
        } else {
            scale = lerp(0.2, 1, a / 0.18);
            // Rises 6 units while growing, holds there through the clamp in lerp, then climbs to
            // 14 as it fades.
            rise = a < 1.98 ? lerp(0, 6, a / 0.18) : lerp(6, 14, (a - 1.98) / 0.35);
            alpha = a < 1.98 ? 1 : lerp(1, 0, (a - 1.98) / 0.35);
        }
        SceneSprite s = rect(sceneSpriteId(effects, e.serial), e.x, e.y + rise, e.size.width * scale,
                             e.size.height * scale, 0, e.isCross ? pal::cross : pal::white, float(alpha), kEffectZ);
        s.colourBlend = e.isCross ? 1 : 0;
        s.texture = {int(e.isCross ? RaceTextureKind::label : RaceTextureKind::emoji),
                     raceTextName(e.isCross ? 26 : 22, e.text)};
        out.push_back(std::move(s));
    }
}

void RaceScene::appendConfetti(std::vector<SceneSprite> &out) const
{
    for (const Confetti &c : m_confetti) {
        // Marks where this emitter's sprites begin, so that those of earlier emitters are not
        // converted twice.
        const std::size_t first = out.size();
        c.emitter.appendSprites(out, c.group, kConfettiZ);
        // From the camera's space into the world's.
        for (std::size_t i = first; i < out.size(); ++i) {
            SceneSprite &s = out[i];
            // With the camera at 390 and scale 2, a piece at 100 lands at 590 and doubles in size.
            // The frame's zoom of 0.5 undoes this, so confetti keeps its place and size in the
            // view while the camera moves.
            s.x = m_camX + m_camScale * s.x;
            s.y = m_camY + m_camScale * s.y;
            s.width *= m_camScale;
            s.height *= m_camScale;
        }
    }
}

} // namespace quendal
