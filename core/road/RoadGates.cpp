/*
 * Keeps the few gates around the current one and draws their frames, hanging signs, posts and
 * barriers. draw() picks the indices in view, builds missing gates, updates them from the snapshot
 * and drops the others along with their sign names. The update stores each sign's key, size and
 * centre in its gate, so lookups between frames answer for the last draw. Layout heights count
 * downwards and sprite heights upwards, hence the many subtractions from h.
 */
#include "core/road/RoadGates.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/road/GateSign.h"
#include "core/road/RoadFrameContext.h"

namespace quendal {

namespace {

// Width to height of a picture, or w / h when its size is zero or less, so that callers never
// divide by zero for a missing size.
double aspectOr(ArtSize size, double w, double h)
{
    if (size.width <= 0 || size.height <= 0)
        return w / h;
    return size.width / std::max(size.height, 1.0);
}

} // namespace

void RoadGates::clear()
{
    // Both maps go together, as each name belongs to a gate. The serial runs on, so new signs do
    // not reuse old names.
    m_gates.clear();
    m_signNames.clear();
}

const SignKey *RoadGates::signKey(const std::string &textureName) const
{
    const auto it = m_signNames.find(textureName);
    return it == m_signNames.end() ? nullptr : &it->second;
}

std::vector<int> RoadGates::indices() const
{
    std::vector<int> out;
    for (const auto &[index, gate] : m_gates)
        out.push_back(index);
    return out;
}

std::optional<ScenePoint> RoadGates::signCenter(int index) const
{
    const auto it = m_gates.find(index);
    // The finish gate carries no sign, so it yields none, just like an index without a gate.
    if (it != m_gates.end() && !it->second.isFinish)
        return it->second.signCenter;
    return std::nullopt;
}

void RoadGates::draw(const Ctx &c)
{
    const RoadSceneState &s = c.s;
    std::set<int> placed;
    if (!s.preview && s.gateCount >= 1) {
        const double w = c.w(), sc = c.sc();
        // From one gate behind to two ahead; index gateCount is the finish. With 10 gates and
        // index 9 this gives 8, 9 and 10.
        for (int i = std::max(s.index - 1, 0); i <= std::min(s.index + 2, s.gateCount); ++i) {
            // Gate i stands half a unit ahead of the car when P equals i, and level with it at i +
            // 0.5.
            const double x = c.L.carX + c.L.unit * (i + 0.5 - std::max(c.P, 0.0));
            if (!(x > -205 * sc && x < 205 * sc + w))
                continue;
            auto it = m_gates.find(i);
            // An existing gate is reused, since it holds the sign name and size from earlier
            // frames.
            if (it == m_gates.end())
                it = m_gates.emplace(i, makeGate(c, i == s.gateCount)).first;
            updateGate(c, it->second, i, x);
            placed.insert(i);
        }
    }
    for (auto it = m_gates.begin(); it != m_gates.end();) {
        if (placed.count(it->first)) {
            ++it;
            continue;
        }
        // The name is read from the gate, so it must go before the gate does. In preview nothing
        // is placed and all gates are dropped.
        m_signNames.erase(it->second.signName);
        it = m_gates.erase(it);
    }
}

RoadGates::Gate RoadGates::makeGate(const Ctx &c, bool isFinish)
{
    Gate gate;
    gate.isFinish = isFinish;
    if (isFinish) {
        gate.frameTexture = "finish";
        return gate;
    }
    const std::string styled = "gate-" + std::string(rawValue(c.zone.kind));
    // Without geometry for the zone's style, the plain frame is used with the default geometry.
    if (const std::optional<GateGeometry> geometry = m_art.gateGeometry(styled)) {
        gate.frameTexture = styled;
        gate.geometry = *geometry;
    } else {
        gate.frameTexture = "gate-frame";
    }
    return gate;
}

void RoadGates::updateGate(const Ctx &c, Gate &gate, int index, double x)
{
    const RoadSceneState &s = c.s;
    const SideLayout &L = c.L;
    const double w = c.w(), h = c.h(), sc = c.sc(), t = c.t;
    const double gateHeight = 205 * sc;
    const double base = L.roadTop + 0.34 * L.roadHeight;
    const double lane = L.roadTop + 0.62 * L.roadHeight;
    const auto member = std::uint32_t(index);

    const double frameH = gate.isFinish ? 1.12 * gateHeight : gateHeight;
    const double frameW = frameH * aspectOr(m_art.atlasSize(gate.frameTexture), 1, 1);
    {
        SceneSprite &frame = add(Group::gateFrames, member, RoadTextureKind::atlas, gate.frameTexture, -880);
        frame.x = x;
        frame.y = h - base;
        frame.width = frameW;
        frame.height = frameH;
        frame.anchorY = 0.01;
        frame.light = c.light;
    }
    if (gate.isFinish)
        return;

    const GateRole role = gateRole(index, s.index);
    const bool current = role == GateRole::current;
    double shake = 0;
    if (current && s.blockedAt) {
        const double d = t - *s.blockedAt;
        // The swing fades evenly from 6 to 0 within half a second; after 0.25 s it is at most 3.
        if (d >= 0 && d < 0.5)
            shake = (1 - 2 * d) * 6 * std::sin(45 * d);
    }
    // The geometry gives fractions of the frame's width, and x is its middle, hence the 0.5.
    const double leftX = x + frameW * (gate.geometry.left - 0.5);
    const double rightX = x + frameW * (gate.geometry.right - 0.5);

    SignKey key = gateSignKey(index, role, s);
    // The sign is measured and named afresh only when its key changes, so one name stands for one
    // key throughout.
    if (!gate.signKey || *gate.signKey != key) {
        gate.signSize = m_art.signSize(key);
        m_signNames.erase(gate.signName);
        gate.signName = "sign-" + std::to_string(++m_signSerial);
        m_signNames.emplace(gate.signName, key);
        gate.signKey = std::move(key);
    }

    const double signW = gate.signSize.width, signH = gate.signSize.height;
    // A sign 77 high is drawn 50 * sc high, but a wide one shrinks until 8 are free on either
    // side: 900 wide in a scene of 400 gets 384 / 900.
    double scale = sc * 50 / 77;
    if (w - 16 < scale * signW)
        scale = (w - 16) / std::max(signW, 1.0);
    double rotation = 0;
    if (current) {
        if (s.openedAt && !s.passedBySkip) {
            const double d = t - *s.openedAt;
            if (d < 0.5)
                scale *= 1 + 0.16 * std::sin(std::min(d / 0.42, 1.0) * M_PI);
        }
        if (s.phase == RoadPhase::listening)
            scale *= 1 + 0.05 * s.micLevel;
        rotation = 0.01 * std::sin(1.6 * t);
        if (s.arrivedAt) {
            const double d = t - *s.arrivedAt;
            // By 2.6 s the swing has decayed to less than 0.001 radians, so ending it there is not
            // visible.
            if (d < 2.6)
                rotation += 0.17 * std::exp(-2.3 * d) * std::cos(7.2 * d);
        }
    }
    const double sy = base - gateHeight + gateHeight * gate.geometry.beam - 2 * sc;
    const double mid = (leftX + rightX) / 2;
    // 1 when the gate is half a unit ahead of the car, falling to 0 half a unit to either side. It
    // blends the sign from the gate's middle to a place fully in view: with w 400, half 150 and
    // mid 300 the goal is 242, and closeness 0.5 gives 271.
    const double closeness = std::max(0.0, 1 - std::abs(x - (L.carX + L.unit / 2)) / (L.unit / 2));
    const double half = signW * scale / 2;
    const double signX = shake + mid + closeness * (std::min(w - half - 8, std::max(mid, half + 8)) - mid);
    // The sign hangs from its top edge, so the centre of one 77 high lies 38.5 * scale below it.
    gate.signCenter = {signX, h - sy - 38.5 * scale};
    {
        SceneSprite &sign = add(Group::gateSigns, member, RoadTextureKind::sign, gate.signName, -878);
        sign.x = signX;
        sign.y = h - sy;
        sign.width = signW * scale;
        sign.height = signH * scale;
        sign.anchorY = 1;
        sign.rotation = rotation;
    }
    // The depth puts the glow between the frame and the sign.
    if (current && (s.phase == RoadPhase::armed || s.phase == RoadPhase::listening)) {
        SceneSprite &glow = add(Group::gateSignGlows, member, RoadTextureKind::atlas, "glow", -879);
        glow.x = gate.signCenter.x;
        glow.y = gate.signCenter.y;
        glow.width = 1.5 * signW * scale;
        glow.height = 2.6 * signH * scale;
        glow.alpha = float(0.45 + 0.25 * std::sin(4 * t) + 0.3 * s.micLevel);
        glow.colour = hexRgb(0xA880FF);
        glow.colourBlend = 1;
        glow.blend = SceneBlend::additive;
    }

    const double postH = 64 * sc;
    const double postW = postH * aspectOr(m_art.atlasSize("barrier-post"), 1, 3);
    {
        SceneSprite &post = add(Group::gatePosts, member, RoadTextureKind::atlas, "barrier-post", -839);
        post.x = leftX - 4 * sc;
        post.y = h - (lane + 16 * sc);
        post.width = postW;
        post.height = postH;
        post.anchorY = 0.02;
        post.light = c.light;
    }
    // Longer than the opening, because part of the bar lies left of its pivot; the rest still
    // spans about 1.05 of the opening.
    const double length = 1.18 * (rightX - leftX);
    SceneSprite &barrier = add(Group::gateBarriers, member, RoadTextureKind::atlas, "barrier", -840);
    barrier.width = length;
    barrier.height = length / aspectOr(m_art.atlasSize("barrier"), 7, 1);
    barrier.x = leftX - 4 * sc + 0.12 * postW + shake / 2;
    // The pivot sits at 0.54 of the post's height above the post's foot, and anchorX makes the bar
    // turn there instead of about its middle.
    barrier.y = h - (lane + 16 * sc - 0.54 * 64 * sc);
    barrier.anchorX = 0.11;
    barrier.rotation = barrierAngle(role, s, t) * M_PI / 180;
    barrier.light = c.light;
}

} // namespace quendal
