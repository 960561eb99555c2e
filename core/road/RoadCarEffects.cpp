/*
 * Draws the car with its driver, lights and shadow, and the particles and flashes around it.
 * updateCar and updateEffects both place things through carMetrics, so they agree within a frame.
 * Layout heights count down from the top while sprite heights count up from the bottom, hence the
 * many h - y. Events arrive as time stamps in the scene state; the stamps already handled are
 * remembered so that a burst, start or finish sets off its particles once. One-shot emitters live
 * in m_oneShots until their lifespan is over.
 */
#include "core/road/RoadCarEffects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/road/RoadFrameContext.h"
#include "core/road/RoadGates.h"

namespace quendal {

namespace {

// CH and CW are the car's height and width, lane its ground line measured from the top, D the way
// driven on after the finish in the units of P, and cx its x in the scene.
struct CarMetrics {
    double CH, CW, lane, D, cx;
};

CarMetrics carMetrics(const RoadSceneState &s, const SideLayout &L, double t, double P)
{
    CarMetrics m{};
    m.CH = 70 * L.s;
    m.CW = 70 * L.s * 109 / 74;
    m.lane = L.roadTop + 0.62 * L.roadHeight;
    // The car pulls away slowly and then faster: after 1.2 s D is 1.6 × 0.125 = 0.2, and from 2.4
    // s on it stays at 1.6. Without a finish D keeps the 0 from the initialisation.
    if (s.finishedAt)
        m.D = 1.6 * std::pow(std::min((t - *s.finishedAt) / 2.4, 1.0), 3);
    // For P of 0 or more, P cancels out and the car stands at carX while the road moves past it.
    // Below 0 the car itself moves: P = -1 puts it one unit to the left.
    m.cx = L.carX + L.unit * (P + m.D - std::max(P, 0.0));
    return m;
}

// `p` turned by `angle` about the origin.
ScenePoint turned(double x, double y, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return {x * c - y * s, x * s + y * c};
}

double aspectOr(ArtSize size, double fallback)
{
    return size.width > 0 && size.height > 0 ? size.width / std::max(size.height, 1.0) : fallback;
}

} // namespace

RoadCarEffects::RoadCarEffects(RoadSceneArt &art, SceneFrame &frame, SceneRandom &random, const RoadGates &gates,
                               int driverNumber)
    : RoadFramePass(art, frame, random), m_gates(gates), m_driver(std::clamp(driverNumber, 1, 3))
{
    // Dust behind the driving car; it stays where it rose while the car moves on.
    ParticleConfig d;
    d.texture = {int(RoadTextureKind::atlas), "particle-dust"};
    const ArtSize dust = art.atlasSize("particle-dust");
    d.textureWidth = dust.width;
    d.textureHeight = dust.height;
    d.lifetime = {0.7, 0.25};
    d.angle = {0.92 * M_PI, M_PI / 4};
    d.speed = {55, 30};
    d.accelerationY = 18;
    d.alpha = {0.32, 0};
    // Falling by 0.45 from 0.32, the alpha is used up after about 0.71 s, close to the mean
    // lifetime of 0.7.
    d.alphaSpeed = -0.45;
    d.scale = {0.25, 0};
    d.scaleSpeed = 0.7;
    d.colour = hexRgb(0xDBCCB2);
    d.colourBlend = 1;
    d.followsEmitter = false;
    m_dust = ParticleEmitter(d);
}

// The number becomes part of the texture name, so it must stay within driver-1 … driver-3.
void RoadCarEffects::setDriver(int driverNumber) { m_driver = std::clamp(driverNumber, 1, 3); }

void RoadCarEffects::updateCar(const Ctx &c, double dtc)
{
    const RoadSceneState &s = c.s;
    const double t = c.t, h = c.h(), sc = c.sc();
    const CarMetrics m = carMetrics(s, c.L, t, c.P);
    // The emitter steps with the position and birth rate that the end of the previous call left in
    // it. Particles already in the air keep moving after the car has stopped.
    m_dust.advance(dtc, m_random);
    m_dust.appendSprites(m_frame.sprites, Group::dust, -860.5);
    if (s.preview)
        return;

    double bounce = 0, tilt = 0;
    bool moving = false;
    if (s.driveStart) {
        bounce = std::abs(std::sin(13 * t)) * 1.1;
        moving = true;
        const double d = t - *s.driveStart;
        // Half a sine wave: the nose lifts by up to 0.035 rad (2 degrees) at 0.25 s and is level
        // again at 0.5 s, so the cut-off shows no jump.
        if (d < 0.5)
            tilt = 0.035 * std::sin(2 * M_PI * d);
    } else if (s.finishedAt && m.D > 0) {
        bounce = std::abs(std::sin(13 * t)) * 1.1;
        moving = true;
    }
    if (s.arrivedAt) {
        const double d = t - *s.arrivedAt;
        // A damped nod that starts nose down. At 0.9 s less than 1 % of the swing is left, so
        // ending it there is not visible. It adds to a starting tilt that may still be running.
        if (d < 0.9)
            tilt += 0.05 * std::sin(-12 * d) * std::exp(-5.5 * d);
    }
    double shake = 0;
    if (s.blockedAt) {
        const double d = t - *s.blockedAt;
        // The shake dies out linearly, from 4 at the block to 0 at 0.5 s. The lower bound keeps it
        // off when the clock lies before the block, where the factor would exceed 4.
        if (d >= 0 && d < 0.5)
            shake = (1 - 2 * d) * 4 * std::sin(45 * d);
    }

    const double carX = m.cx + shake, carY = h - (m.lane - sc * bounce);
    {
        SceneSprite &car = add(Group::car, 0, RoadTextureKind::atlas, "car", -860);
        car.x = carX;
        car.y = carY;
        car.width = m.CW;
        car.height = m.CH;
        car.anchorY = 0.03;
        car.rotation = tilt;
        car.light = c.light;
    }
    // Parts of the car sit at offsets from its anchor and turn with it.
    const auto onCar = [&](Group group, std::uint32_t member, std::string name, double dx, double dy, double dz) -> SceneSprite & {
        const ScenePoint o = turned(dx, dy, tilt);
        SceneSprite &part = add(group, member, RoadTextureKind::atlas, std::move(name), -860 + dz);
        part.x = carX + o.x;
        part.y = carY + o.y;
        part.rotation = tilt;
        return part;
    };

    struct Wheel {
        const char *name;
        double x, y, k;
    };
    // Fractions of the car picture, y from its top. The car is anchored 0.03 above the picture's
    // bottom, so the rear wheel sits (1 - 0.8378 - 0.03) = 0.1322 of the car's height above the
    // anchor; k is the wheel's size as a share of that height.
    static constexpr Wheel kWheels[] = {{"car-wheel-rear", 0.1896, 0.8378, 0.2703},
                                        {"car-wheel-front", 0.7263, 0.8468, 0.2703}};
    for (std::uint32_t i = 0; i < 2; ++i) {
        const Wheel &wh = kWheels[i];
        const double size = wh.k * m.CH;
        SceneSprite &wheel = onCar(Group::wheels, i, wh.name, m.CW * (wh.x - 0.5), m.CH * (1 - wh.y - 0.03), 0.5);
        wheel.width = wheel.height = size;
        // Rolling without slipping: the angle is the distance over the radius, negative because
        // driving right turns a wheel clockwise. A wheel of size 20 makes one full turn in about
        // 62.8. It is added to the tilt that onCar has set.
        wheel.rotation += -(c.P + m.D) * c.L.unit / (size * 0.5);
        wheel.light = c.light;
    }

    // The driver, cut to the window's rounded rectangle.
    const std::string driverName = "driver-" + std::to_string(m_driver);
    const double driverH = 0.44 * m.CH;
    // The phase shift of 1 keeps the driver out of step with the bouncing car.
    const double bob = moving ? 0.6 * std::sin(13 * t + 1) : 0;
    {
        // The driver's lower edge lies 0.02 of the car's height below the window's, so the small
        // bob opens no gap at the bottom.
        SceneSprite &driver = onCar(Group::driverSprite, 0, driverName, 0.03 * m.CW, 0.51 * m.CH - 0.02 * m.CH + bob, 0.45);
        driver.height = driverH;
        driver.width = driverH * aspectOr(m_art.atlasSize(driverName), 0.75);
        driver.anchorY = 0;
        const double x0 = -0.22 * m.CW, y0 = 0.51 * m.CH, ww = 0.35 * m.CW, wh = 0.33 * m.CH, r = 0.07 * m.CH;
        const ScenePoint corners[4] = {{x0 + ww - r, y0 + wh - r}, {x0 + r, y0 + wh - r}, {x0 + r, y0 + r}, {x0 + ww - r, y0 + r}};
        constexpr int kArc = 4;
        // Four quarter arcs of five points, taken counter-clockwise from the upper right corner;
        // the straight edges arise where one arc joins the next, so the order of the corners
        // matters. The points follow the car's tilt but not the bob, so the driver moves behind a
        // window that stays with the car.
        for (int q = 0; q < 4; ++q)
            for (int k = 0; k <= kArc; ++k) {
                const double a = (q + double(k) / kArc) * M_PI / 2;
                const ScenePoint o = turned(corners[q].x + r * std::cos(a), corners[q].y + r * std::sin(a), tilt);
                driver.clip.push_back({carX + o.x, carY + o.y});
            }
    }

    {
        SceneSprite &light = onCar(Group::headlight, 0, "glow", 0.45 * m.CW, 0.37 * m.CH, 1);
        light.width = light.height = 0.62 * m.CH;
        // From 0.18 when the lamps are off to 0.73 at a full glow of 1.
        light.alpha = float(0.18 + 0.55 * c.zone.lampGlow);
        light.colour = hexRgb(0xFFE09E);
        light.colourBlend = 1;
        light.blend = SceneBlend::additive;
    }

    // Takes effect at the next call's advance. Particles rise near the rear of the car, slightly
    // above the ground line.
    m_dust.x = m.cx + shake - 0.3 * m.CW;
    m_dust.y = h - (m.lane - 3 * sc);
    // A rate of 0 stops new dust without removing what is already there.
    m_dust.config.birthRate = s.driveStart ? 34 : 0;
    m_dust.config.speed.value = 55 * sc;

    // The shadow ignores the bounce, so it stays on the road while the body moves. Its depth of
    // -861 puts it under the dust at -860.5 and the car at -860.
    SceneSprite &shadow = add(Group::carShadow, 0, RoadTextureKind::atlas, "light-pool", -861);
    shadow.x = m.cx + shake;
    shadow.y = h - (m.lane - 2 * sc);
    shadow.width = 0.95 * m.CW;
    shadow.height = 0.22 * m.CH;
    shadow.alpha = 0.45f;
    shadow.colour = {0, 0, 0};
    shadow.colourBlend = 1;
}

ScenePoint RoadCarEffects::currentSignCenter(const Ctx &c) const
{
    // The centre known to the gates wins; otherwise the place is estimated from the layout. There
    // a gate stands half a unit past its index, so with P = 2 gate 2 is half a unit ahead of the
    // car.
    if (const std::optional<ScenePoint> center = m_gates.signCenter(c.s.index))
        return *center;
    const SideLayout &L = c.L;
    const double base = L.roadTop + 0.34 * L.roadHeight;
    return {L.carX + L.unit * (c.s.index + 0.5 - std::max(c.P, 0.0)), c.h() - (base - 205 * L.s * 0.55)};
}

void RoadCarEffects::updateEffects(const Ctx &c, double dtc)
{
    const RoadSceneState &s = c.s;
    const double t = c.t, w = c.w(), h = c.h(), sc = c.sc();
    const CarMetrics m = carMetrics(s, c.L, t, c.P);
    const ScenePoint p = currentSignCenter(c);

    for (const RoadSceneState::Burst &burst : s.bursts) {
        // Bursts are told apart by their time. One that is first seen a second or more after it
        // happened is passed over, so a scene built late does not replay old events.
        if (m_handledBursts.count(burst.at) || !(t - burst.at < 1))
            continue;
        m_handledBursts.insert(burst.at);
        if (burst.kind == RoadBurst::Kind::dust)
            dustBurst(c, {m.cx + 0.8 * m.CH, h - m.lane});
        else
            sparkle(c, p);
    }
    // Keeps the set small. Refilling it from the current list is needed, as a burst still younger
    // than a second would otherwise start again.
    if (m_handledBursts.size() > 40) {
        m_handledBursts.clear();
        for (const RoadSceneState::Burst &burst : s.bursts)
            m_handledBursts.insert(burst.at);
    }

    if (!s.driveStart) {
        m_lastDriveStart.reset();
    } else if (m_lastDriveStart != s.driveStart) {
        // Remembered even when no puff follows, so a start first seen in a preview or after 0.3 s
        // does not produce one later.
        m_lastDriveStart = s.driveStart;
        if (t - *s.driveStart < 0.3 && !s.preview)
            startPuff(c, {m.cx - m.CW / 2, h - (m.lane - 14 * sc)});
    }

    if (s.openedAt && !s.passedBySkip && !s.preview) {
        const double d = t - *s.openedAt;
        if (d < 0.55) {
            // b falls from 1 to 0, and its cube makes the ring grow fast and then settle: from
            // 0.25 of the width through 0.775 at half time to 0.85, while it fades out.
            const double b = 1 - d / 0.55;
            SceneSprite &ring = add(Group::ring, 0, RoadTextureKind::atlas, "ring", 902);
            ring.width = w * (0.25 + 0.6 * (1 - b * b * b));
            ring.height = 0.7 * ring.width;
            ring.x = p.x;
            ring.y = p.y;
            ring.colour = hexRgb(0x8CFFBF);
            ring.colourBlend = 1;
            ring.alpha = float(0.8 * b);
            ring.blend = SceneBlend::additive;
        }
    }

    if (!s.finishedAt) {
        m_lastFinish.reset();
    } else if (m_lastFinish != s.finishedAt && !s.preview) {
        // Unlike a drive start, a finish seen in a preview is not remembered, so the confetti can
        // still start if the preview ends within the second.
        m_lastFinish = s.finishedAt;
        if (t - *s.finishedAt < 1)
            confetti(c);
    }

    // Walks back from the end of the list to the last burst that is not dust and stops there, so
    // at most one flash is drawn, whether or not that burst is still fresh.
    for (auto it = s.bursts.rbegin(); it != s.bursts.rend(); ++it) {
        if (it->kind == RoadBurst::Kind::dust)
            continue;
        const double d = t - it->at;
        if (d < 0.35 && !s.preview) {
            SceneSprite &flash = add(Group::flash, 0, RoadTextureKind::atlas, "glow", 901);
            flash.width = flash.height = 0.5 * w;
            flash.x = p.x;
            flash.y = p.y;
            flash.alpha = float(0.5 * (1 - d / 0.35));
            flash.blend = SceneBlend::additive;
        }
        break;
    }

    // Ageing and removal come before drawing, so an expired emitter adds no sprites; one started
    // earlier in this call already takes its first step here.
    for (OneShot &shot : m_oneShots) {
        shot.emitter.advance(dtc, m_random);
        shot.age += dtc;
    }
    std::erase_if(m_oneShots, [](const OneShot &shot) { return shot.age >= shot.lifespan; });
    for (const OneShot &shot : m_oneShots)
        shot.emitter.appendSprites(m_frame.sprites, shot.group, 900);
}

void RoadCarEffects::startOneShot(ParticleConfig config, double x, double y, double lifespan)
{
    const ArtSize size = m_art.atlasSize(config.texture.name);
    config.textureWidth = size.width;
    config.textureHeight = size.height;
    // Unless the config brings its own rate, everything comes out within 1/30 s: 18 sparks give a
    // rate of 540.
    config.birthRate = config.birthRate > 0 ? config.birthRate : 30.0 * config.toEmit;
    config.colourBlend = 1;
    // The running number gives each shot its own sprite group, which keeps the particles of
    // overlapping shots apart.
    OneShot shot{ParticleEmitter(std::move(config)), m_nextOneShot++, 0, lifespan};
    shot.emitter.x = x;
    shot.emitter.y = y;
    m_oneShots.push_back(std::move(shot));
}

void RoadCarEffects::sparkle(const Ctx &c, ScenePoint at)
{
    const double s = c.sc();
    // One emitter per colour, 42 sparks together. The lifespan of 2.2 s is longer than the longest
    // spark life, at most 1.4 s, so none is cut off.
    static constexpr std::pair<int, std::uint32_t> kSparks[] = {{18, 0xFFD966}, {14, 0x5CE399}, {10, 0xB89CFF}};
    for (const auto &[count, colour] : kSparks) {
        ParticleConfig e;
        e.texture = {int(RoadTextureKind::atlas), "particle-spark"};
        e.toEmit = count;
        e.colour = hexRgb(colour);
        e.lifetime = {1.0, 0.4};
        e.angle = {0, 2 * M_PI};
        e.speed = {170 * s, 110 * s};
        e.accelerationY = -320 * s;
        e.scale = {0.42 * s, 0.25 * s};
        e.scaleSpeed = -0.25 * s;
        e.alphaSpeed = -0.9;
        e.rotation = {0, M_PI};
        e.rotationSpeed = 2;
        e.blend = SceneBlend::additive;
        startOneShot(e, at.x, at.y, 2.2);
    }
}

namespace {

// A one-shot cloud of dust particles; lengths and speeds at layout scale 1.
struct DustCloud {
    int count;
    std::uint32_t colour;
    ParticleValue lifetime, angle, speed;
    double accelerationY, scale, scaleSpeed, alpha, alphaSpeed, rangeX, rangeY;
    // Whether rangeY grows with the layout scale. At scale 2 the 6 of kStart becomes 12, while the
    // 6 of kRefusal stays.
    bool rangeYScales;
};

// In front of the car when a gate refuses a word; behind it when it starts.
constexpr DustCloud kRefusal{16, 0xD6C7AD, {0.9, 0.3}, {M_PI / 2, 0.9 * M_PI}, {60, 40}, -30, 0.8, 1.1, 0.5, -0.55, 30, 6, false};
// Drifts backwards (angle pi) without acceleration; the alpha of 0.35 falls by 0.5 and so reaches
// 0 at 0.7, just as the lifetime ends.
constexpr DustCloud kStart{8, 0xE0DBE6, {0.7, 0}, {M_PI, 0.4 * M_PI}, {40, 20}, 0, 0.35, 0.9, 0.35, -0.5, 4, 6, true};

// Lengths, speeds and sizes are multiplied by the scale; times, angles and alpha are not, so a
// cloud looks alike and lasts as long at any scale.
ParticleConfig dustConfig(const DustCloud &d, double s)
{
    ParticleConfig e;
    e.texture = {int(RoadTextureKind::atlas), "particle-dust"};
    e.toEmit = d.count;
    e.colour = hexRgb(d.colour);
    e.lifetime = d.lifetime;
    e.angle = d.angle;
    e.speed = {d.speed.value * s, d.speed.range * s};
    e.accelerationY = d.accelerationY * s;
    e.scale = {d.scale * s, 0};
    e.scaleSpeed = d.scaleSpeed * s;
    e.alpha = {d.alpha, 0};
    e.alphaSpeed = d.alphaSpeed;
    e.rangeX = d.rangeX * s;
    e.rangeY = d.rangeYScales ? d.rangeY * s : d.rangeY;
    return e;
}

} // namespace

void RoadCarEffects::dustBurst(const Ctx &c, ScenePoint at) { startOneShot(dustConfig(kRefusal, c.sc()), at.x, at.y, 2.2); }

void RoadCarEffects::startPuff(const Ctx &c, ScenePoint at) { startOneShot(dustConfig(kStart, c.sc()), at.x, at.y, 2.2); }

void RoadCarEffects::confetti(const Ctx &c)
{
    // Four emitters of 34 pieces start just above the top edge and fall. At 26 per second the
    // pieces take about 1.3 s to appear, which with the mean lifetime of 3.2 s makes up the
    // lifespan of 4.5 s.
    static constexpr std::uint32_t kColours[] = {0xFFD666, 0x73E699, 0xB899FF, 0xFF7A8C};
    for (std::uint32_t colour : kColours) {
        ParticleConfig e;
        e.texture = {int(RoadTextureKind::atlas), "particle-confetti"};
        e.toEmit = 34;
        e.birthRate = 26;
        e.colour = hexRgb(colour);
        e.lifetime = {3.2, 0.8};
        e.angle = {-M_PI / 2, 0.5};
        e.speed = {120, 60};
        e.accelerationY = -60;
        e.scale = {0.32, 0.12};
        e.alphaSpeed = -0.18;
        e.rotation = {0, 2 * M_PI};
        e.rotationSpeed = 4;
        e.rangeX = 1.1 * c.w();
        startOneShot(e, c.w() / 2, c.h() + 10, 4.5);
    }
}

} // namespace quendal
