/*
 * Flows boxes into rows in two passes that share no state: one measures the height, the other
 * gives the positions. Both must break rows by the same rule, or the children would not fit the
 * measured height.
 */
#include "core/layout/FlowLayout.h"

#include <algorithm>

namespace quendal {

FlowSize FlowLayout::sizeThatFits(std::optional<double> proposedWidth, const std::vector<FlowSize> &children) const
{
    const double limit = proposedWidth.value_or(kDefaultWidth);
    double x = 0;
    double y = 0;
    double rowHeight = 0;
    for (const FlowSize &child : children) {
        if (x > 0 && x + child.width > limit) {
            y += rowHeight + m_spacing;
            rowHeight = 0;
            x = 0;
        }
        rowHeight = std::max(rowHeight, child.height);
        x += child.width + m_spacing;
    }
    return {limit, y + rowHeight};
}

std::vector<FlowPoint> FlowLayout::placeSubviews(const FlowRect &bounds, const std::vector<FlowSize> &children) const
{
    const double maxX = bounds.x + bounds.width;
    double x = bounds.x;
    double y = bounds.y;
    double rowHeight = 0;
    std::vector<FlowPoint> out;
    out.reserve(children.size());
    for (const FlowSize &child : children) {
        // x already includes the gap after the previous child. With width 100 and spacing 10, two
        // children of 45 share a row: 55 + 45 is not above 100.
        if (x + child.width > maxX && x > bounds.x) {
            x = bounds.x;
            y += rowHeight + m_spacing;
            rowHeight = 0;
        }
        // Mirrored about the bounds' middle: the row's first child at the right edge.
        const double placedX = m_rightToLeft ? 2 * bounds.x + bounds.width - x - child.width : x;
        out.push_back({placedX, y});
        x += child.width + m_spacing;
        rowHeight = std::max(rowHeight, child.height);
    }
    return out;
}

} // namespace quendal
