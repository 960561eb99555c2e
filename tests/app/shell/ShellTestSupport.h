#pragma once
// Small helpers for the shell's rendering tests.
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>

#include "support/ColourChecks.h"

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

// `over` at `alpha` painted on `under`.
inline QColor blend(const QColor &over, double alpha, const QColor &under)
{
    auto mix = [alpha](int o, int u) { return qRound(o * alpha + u * (1.0 - alpha)); };
    return QColor(mix(over.red(), under.red()), mix(over.green(), under.green()), mix(over.blue(), under.blue()));
}

} // namespace quendal::test
