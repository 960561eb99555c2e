#pragma once
// A wrapping layout: children at their natural size, in reading order (left to right, or from
// the right for a right-to-left language), a new row when the next child would not fit in the
// offered width. Rows are top-aligned; `spacing` is both the gap
// between neighbours of a row and the gap between rows. Keeps nothing between passes.
#include <optional>
#include <vector>

namespace quendal {

struct FlowSize {
    double width = 0;
    double height = 0;
    bool operator==(const FlowSize &) const = default;
};

struct FlowPoint {
    double x = 0;
    double y = 0;
    bool operator==(const FlowPoint &) const = default;
};

struct FlowRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

class FlowLayout {
public:
    // The width rows wrap at when the proposal has none.
    static constexpr double kDefaultWidth = 320;

    explicit FlowLayout(double spacing, bool rightToLeft = false) : m_spacing(spacing), m_rightToLeft(rightToLeft) {}

    double spacing() const { return m_spacing; }
    bool rightToLeft() const { return m_rightToLeft; }

    // The size the flow needs: always the offered width (or 320), and the rows' heights with
    // `spacing` between rows; 0 high without children.
    FlowSize sizeThatFits(std::optional<double> proposedWidth, const std::vector<FlowSize> &children) const;
    // The top-left corner of every child, in order, inside `bounds`. A child that ends exactly
    // at the far edge stays in its row; the first child of a row never wraps, so one wider than
    // the bounds gets a row of its own and overhangs on the far side. Right to left, every row
    // starts at the right edge and its children follow leftwards: the rows mirrored.
    std::vector<FlowPoint> placeSubviews(const FlowRect &bounds, const std::vector<FlowSize> &children) const;

private:
    double m_spacing;
    bool m_rightToLeft;
};

} // namespace quendal
