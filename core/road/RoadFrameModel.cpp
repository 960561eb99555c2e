/*
 * Builds one frame at a time from the public state, the insets and two clocks. Each call of
 * frame() first settles zone, time step, inset and statistics, then lets the passes append sprites
 * to the shared m_frame, and sorts these by depth at the end. The easing and the frame statistics
 * carry over from call to call.
 */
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
    : m_random(seed), m_scenery(art, m_frame, m_random), m_gates(art, m_frame, m_random),
      m_car(art, m_frame, m_random, m_gates, driverNumber)
{
}

int RoadFrameModel::driverNumber(std::optional<long long> stored)
{
    // Clamped while still a long long, so a huge stored value cannot wrap in the cast: 5 gives 3
    // and -2 gives 1.
    const long long n = stored.value_or(0) == 0 ? 1 : *stored;
    return int(std::clamp(n, 1LL, 3LL));
}

void RoadFrameModel::resize(double width, double height)
{
    m_width = width;
    m_height = height;
}

const SceneFrame &RoadFrameModel::frame(double frameSeconds, double now)
{
    if (m_width <= 1 || m_height <= 1)
        return m_frame;
    if (state.region != m_shownRegion) {
        m_shownRegion = state.region;
        applyZone();
    }
    // The first frame has no predecessor and takes 1 s, which is over kMaxStep and so stays out of
    // the statistics. A long pause is left out in the same way.
    const double dt = m_lastUpdate == 0 ? 1 : frameSeconds - m_lastUpdate;
    const double dtc = std::min(dt, kMaxStep);
    m_lastUpdate = frameSeconds;
    // The first inset is taken as it is; later ones are approached exponentially, at the longest
    // step of 0.1 s by about 45 % of the remaining way.
    if (!m_shownBottom)
        m_shownBottom = bottomInset;
    else
        *m_shownBottom += (1 - std::exp(-6 * dtc)) * (bottomInset - *m_shownBottom);

    const Zone &zone = zoneAt(state.region);
    const RoadFrameContext c{now,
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
    // Gates come before the car because its effects ask them for the sign's place in this frame.
    updateCamera(c, dtc);
    m_scenery.draw(c, dtc);
    m_gates.draw(c);
    m_car.updateCar(c, dtc);
    m_car.updateEffects(c, dtc);
    // Stable, so sprites of equal z keep the order in which they were added.
    std::stable_sort(m_frame.sprites.begin(), m_frame.sprites.end(),
                     [](const SceneSprite &a, const SceneSprite &b) { return a.z < b.z; });
    return m_frame;
}

void RoadFrameModel::applyZone()
{
    m_scenery.applyZone(zoneAt(m_shownRegion).kind);
    // Gates are built again in the new zone's style; props follow the zone by themselves.
    m_gates.clear();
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
    // Only a change of phase can log. After 30 counted frames or fewer nothing is logged and the
    // counts run on.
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

void RoadFrameModel::updateCamera(const RoadFrameContext &c, double dtc)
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
    // Zooms about the focus point: (fx - camera x) * zoom stays fx - w / 2 at any zoom, so that
    // point keeps its place on screen. The shake is added afterwards.
    m_frame.camera = {fx - (fx - c.w() / 2) / m_zoom + shake, fy - (fy - c.h() / 2) / m_zoom, m_zoom};
}

} // namespace quendal
