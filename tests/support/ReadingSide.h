#pragma once
// Where a text's ink lies in a drawn frame: a right-to-left text must sit against the right-hand
// side of its box, whatever Qt was told about its alignment.
#include <optional>

#include <QImage>
#include <QQuickItem>
#include <QRectF>

namespace quendal::testing {

// The columns of `frame` (in window pixels) holding ink inside `box` (in scene coordinates): a
// pixel that differs clearly from the box's top-left corner, which lies on the background. None
// when the box holds no ink.
struct InkSpan {
    int left;
    int right;
};
inline std::optional<InkSpan> inkSpan(const QImage &frame, const QRectF &box)
{
    const qreal ratio = frame.devicePixelRatio();
    const QRect pixels = QRectF(box.topLeft() * ratio, box.size() * ratio).toAlignedRect() & frame.rect();
    if (pixels.isEmpty())
        return std::nullopt;
    const QColor background = frame.pixelColor(pixels.topLeft());
    std::optional<InkSpan> span;
    for (int x = pixels.left(); x <= pixels.right(); ++x)
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            const QColor c = frame.pixelColor(x, y);
            const int difference = qAbs(c.red() - background.red()) + qAbs(c.green() - background.green())
                                   + qAbs(c.blue() - background.blue());
            if (difference < 90)
                continue;
            span = span ? InkSpan{qMin(span->left, x), qMax(span->right, x)} : InkSpan{x, x};
            break;
        }
    if (span) {
        span->left = int(span->left / ratio);
        span->right = int(span->right / ratio);
    }
    return span;
}

inline QRectF sceneBox(const QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// Whether the ink inside the item's box hugs its right-hand side: less room to the right of it than
// to the left, and the right end within a few pixels of the box's right edge.
inline bool inkAtRight(const QImage &frame, const QQuickItem *item)
{
    const QRectF box = sceneBox(item);
    const std::optional<InkSpan> ink = inkSpan(frame, box);
    if (!ink)
        return false;
    const qreal leftRoom = ink->left - box.left();
    const qreal rightRoom = box.right() - ink->right;
    return rightRoom < leftRoom && rightRoom < 6;
}

} // namespace quendal::testing
