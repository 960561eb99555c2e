/*
 * Sorts one touch into a tap or a scrub. A press stores the start, and moves are measured from it
 * until one reaches the threshold; after that the scrub stays on even if the finger comes back.
 * Release and cancel clear both fields, so later events report nothing until the next press.
 */
#include "core/visuals/RibbonGesture.h"

#include <cmath>

namespace quendal {

void RibbonGesture::press(RibbonGeometry::Point at)
{
    m_start = at;
    m_scrubbing = false;
}

std::optional<RibbonGesture::Report> RibbonGesture::move(RibbonGeometry::Point at, const RibbonGeometry::Grid &grid)
{
    if (!m_start)
        return std::nullopt;
    if (!m_scrubbing && std::hypot(at.x - m_start->x, at.y - m_start->y) < kDragThreshold)
        return std::nullopt;
    m_scrubbing = true;
    return Report{Report::Kind::scrub, grid.frameAt(at.x)};
}

std::optional<RibbonGesture::Report> RibbonGesture::release(RibbonGeometry::Point at, const RibbonGeometry::Grid &grid)
{
    if (!m_start)
        return std::nullopt;
    if (!m_scrubbing)
        move(at, grid); // a lift far from the press is a drag even without a move reported
    // Copied before the reset below, since a tap reports the frame under the press, not under the
    // lift.
    const auto start = *m_start;
    const bool scrubbed = m_scrubbing;
    m_start.reset();
    m_scrubbing = false;
    if (scrubbed)
        return Report{Report::Kind::scrub, std::nullopt};
    return Report{Report::Kind::tap, grid.frameAt(start.x)};
}

std::optional<RibbonGesture::Report> RibbonGesture::cancel()
{
    const bool scrubbed = m_scrubbing;
    m_start.reset();
    m_scrubbing = false;
    if (scrubbed)
        return Report{Report::Kind::scrub, std::nullopt};
    return std::nullopt;
}

} // namespace quendal
