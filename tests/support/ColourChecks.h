#pragma once
// Colour comparison for tests that read rendered pixels.
#include <cstdlib>

#include <QColor>

namespace quendal::test {

// Whether two colours agree within `tolerance` per 8-bit channel (antialiasing and blending round).
inline bool nearColour(const QColor &a, const QColor &b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace quendal::test
