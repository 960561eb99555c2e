#pragma once
// Small helpers for the shell's rendering tests.
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>

namespace quendal::test {

inline QQuickItem *findItem(QQuickWindow *window, const QString &name)
{
    return window->findChild<QQuickItem *>(name);
}

// The pixel of a window grab at a point given in `item`'s own coordinates.
inline QColor pixelIn(const QImage &frame, const QQuickItem *item, QPointF local, qreal dpr = 1.0)
{
    const QPointF scene = item->mapToScene(local) * dpr;
    return frame.pixelColor(qRound(scene.x() - 0.5), qRound(scene.y() - 0.5));
}

// Whether two colours agree within `tolerance` per 8-bit channel (antialiasing and blending round).
inline bool near(const QColor &a, const QColor &b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// `over` at `alpha` painted on `under`.
inline QColor blend(const QColor &over, double alpha, const QColor &under)
{
    auto mix = [alpha](int o, int u) { return qRound(o * alpha + u * (1.0 - alpha)); };
    return QColor(mix(over.red(), under.red()), mix(over.green(), under.green()), mix(over.blue(), under.blue()));
}

} // namespace quendal::test
