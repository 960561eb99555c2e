#pragma once
// A touch on the voice ribbon as tap or scrub: a finger that moves less than 6 points before it
// lifts is a tap at the frame under it; once it has moved 6 points it scrubs, reporting the frame
// under it at every move and no frame when it lifts.
#include <optional>

#include "core/visuals/RibbonGeometry.h"

namespace quendal {

class RibbonGesture {
public:
    static constexpr double kDragThreshold = 6;

    // What a touch event asks of the ribbon's host.
    struct Report {
        enum class Kind { tap, scrub };
        Kind kind = Kind::tap;
        // The frame tapped or scrubbed to; none when a scrub ends.
        std::optional<int> frame;

        bool operator==(const Report &) const = default;
    };

    void press(RibbonGeometry::Point at);
    // A scrub report once the finger has moved far enough; none before.
    std::optional<Report> move(RibbonGeometry::Point at, const RibbonGeometry::Grid &grid);
    // A tap at the press position, or the end of a scrub; none without a press.
    std::optional<Report> release(RibbonGeometry::Point at, const RibbonGeometry::Grid &grid);
    // The touch was taken away (by a scroll view, say): a running scrub ends.
    std::optional<Report> cancel();

    bool scrubbing() const { return m_scrubbing; }

private:
    std::optional<RibbonGeometry::Point> m_start;
    bool m_scrubbing = false;
};

} // namespace quendal
