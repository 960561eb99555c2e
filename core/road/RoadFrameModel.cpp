#include "core/road/RoadFrameModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/road/RoadFrameContext.h"

namespace quendal {

namespace {

const Zone &zoneAt(int region) { return Zone::table()[std::size_t(std::clamp(region, 0, 5))]; }

} // namespace

RoadFrameModel::RoadFrameModel(RoadSceneArt &art, std::uint64_t seed, int driverNumber)
    : m_art(art), m_random(seed), m_driver(std::clamp(driverNumber, 1, 3))
{
    // Drifting motes (fireflies at night); where, how big and what colour is set every frame.
    ParticleConfig f;
    f.texture = {int(RoadTextureKind::atlas), "glow"};
    const ArtSize glow = art.atlasSize("glow");
    f.textureWidth = glow.width;
    f.textureHeight = glow.height;
    f.birthRate = 2.2;
    f.lifetime = {7, 3};
    f.angle = {0, 2 * M_PI};
    f.speed = {7, 6};
    f.accelerationY = 1.5;
    f.alpha = {0.55, 0.35};
    f.alphaSpeed = -0.07;
    f.scale = {0.07, 0.05};
    f.blend = SceneBlend::additive;
    f.colourBlend = 1;
    m_floaters = ParticleEmitter(f);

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
    d.alphaSpeed = -0.45;
    d.scale = {0.25, 0};
    d.scaleSpeed = 0.7;
    d.colour = hexRgb(0xDBCCB2);
    d.colourBlend = 1;
    d.followsEmitter = false;
    m_dust = ParticleEmitter(d);
}

int RoadFrameModel::driverNumber(std::optional<long long> stored)
{
    const long long n = stored.value_or(0) == 0 ? 1 : *stored;
    return int(std::clamp(n, 1LL, 3LL));
}

void RoadFrameModel::setDriver(int driverNumber) { m_driver = std::clamp(driverNumber, 1, 3); }

void RoadFrameModel::resize(double width, double height)
{
    m_width = width;
    m_height = height;
}

const SignKey *RoadFrameModel::signKey(const std::string &textureName) const
{
    const auto it = m_signNames.find(textureName);
    return it == m_signNames.end() ? nullptr : &it->second;
}

std::vector<int> RoadFrameModel::gateIndices() const
{
    std::vector<int> out;
    for (const auto &[index, gate] : m_gates)
        out.push_back(index);
    return out;
}

SceneSprite &RoadFrameModel::add(Group group, std::uint32_t member, RoadTextureKind kind, std::string name, double z)
{
    SceneSprite &s = m_frame.sprites.emplace_back();
    s.id = sceneSpriteId(group, member);
    s.texture = {int(kind), std::move(name)};
    s.z = z;
    return s;
}

const SceneFrame &RoadFrameModel::frame(double frameSeconds, double now)
{
    if (m_width <= 1 || m_height <= 1)
        return m_frame;
    if (state.region != m_shownRegion) {
        m_shownRegion = state.region;
        applyZone();
    }
    const double dt = m_lastUpdate == 0 ? 1 : frameSeconds - m_lastUpdate;
    const double dtc = std::min(dt, kMaxStep);
    m_lastUpdate = frameSeconds;
    if (!m_shownBottom)
        m_shownBottom = bottomInset;
    else
        *m_shownBottom += (1 - std::exp(-6 * dtc)) * (bottomInset - *m_shownBottom);

    const Zone &zone = zoneAt(state.region);
    const Ctx c{now,
                state,
                SideLayout(m_width, m_height, topInset, *m_shownBottom),
                state.position(now),
                zone,
                hexRgb(zone.light),
                hexRgb(zone.haze),
                zone.kind == Zone::Kind::night ? 1.0 : 0.0};
    recordFrame(dt < kMaxStep, dt);

    m_frame.width = m_width;
    m_frame.height = m_height;
    m_frame.sprites.clear();
    updateCamera(c, dtc);
    updateSky(c);
    updateBackdrop(c, dtc);
    updateGround(c);
    updateProps(c);
    updateGates(c);
    updateCar(c, dtc);
    updateEffects(c, dtc);
    std::stable_sort(m_frame.sprites.begin(), m_frame.sprites.end(),
                     [](const SceneSprite &a, const SceneSprite &b) { return a.z < b.z; });
    return m_frame;
}

void RoadFrameModel::applyZone()
{
    using K = Zone::Kind;
    const K kind = zoneAt(m_shownRegion).kind;
    static const std::map<K, std::pair<const char *, const char *>> strips{
        {K::fields, {"road-dirt", "meadow"}},       {K::lake, {"road-dirt", "meadow-lake"}},
        {K::forest, {"road-dirt", "meadow-forest"}}, {K::city, {"road-cobble", "meadow-city"}},
        {K::mountains, {"road", "meadow-mountains"}}, {K::night, {"road", "meadow-forest"}}};
    const auto &[road, meadow] = strips.at(kind);
    m_roadTexture = road;
    m_meadowTexture = meadow;
    m_meadowLowTexture = kind == K::city ? "meadow" : meadow;
    // Gates are built again in the new zone's style; props follow the zone by themselves.
    m_gates.clear();
    m_signNames.clear();
}

void RoadFrameModel::recordFrame(bool counted, double dt)
{
    if (counted && !state.preview) {
        ++m_frames;
        m_frameTime += dt;
        if (dt > 0.02)
            ++m_slowFrames;
        m_worstFrame = std::max(m_worstFrame, dt);
    }
    if (state.phase == m_loggedPhase)
        return;
    m_loggedPhase = state.phase;
    if ((m_loggedPhase == RoadPhase::paused || m_loggedPhase == RoadPhase::finished) && m_frames > 30) {
        char line[128];
        std::snprintf(line, sizeof line, "road: scene %.1f fps, slow %d of %d, worst %.0f ms",
                      m_frames / std::max(m_frameTime, 0.001), m_slowFrames, m_frames, m_worstFrame * 1000);
        if (log)
            log(line);
        m_frames = m_slowFrames = 0;
        m_frameTime = m_worstFrame = 0;
    }
}

void RoadFrameModel::updateCamera(const Ctx &c, double dtc)
{
    const RoadSceneState &s = c.s;
    const double target = !s.preview && !s.driveStart && atPresentedGate(s.phase) ? kFocusZoom : 1.0;
    m_zoom += (1 - std::exp(-2.2 * dtc)) * (target - m_zoom);
    double shake = 0;
    if (s.blockedAt) {
        const double d = c.t - *s.blockedAt;
        if (d >= 0 && d < 0.4)
            shake = (1 - d / 0.4) * std::sin(50 * d) * 2.5;
    }
    const SideLayout &L = c.L;
    const double fx = L.carX + L.unit / 4;
    const double fy = c.h() - ((L.roadTop + 0.62 * L.roadHeight) + (L.roadTop + 0.34 * L.roadHeight - 102.5 * L.s)) / 2;
    m_frame.camera = {fx - (fx - c.w() / 2) / m_zoom + shake, fy - (fy - c.h() / 2) / m_zoom, m_zoom};
}

} // namespace quendal
