/*
 * Paints a cut of the world map, or a named resource picture, into a Quick item with an optional
 * round shape. Setters that affect the picture itself go through refresh(), which fetches it anew
 * and applies the saturation; those that affect only shape, scaling or fallback just ask for a
 * repaint. paint() then works from the stored picture alone.
 */
#include "app/learn/WorldMapPicture.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "app/foundation/files/AppPaths.h"
#include "app/ui/ImageTone.h"
#include "app/learn/WorldMap.h"
#include "core/worldmap/ZoneKind.h"

namespace quendal {

WorldMapPicture::WorldMapPicture(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void WorldMapPicture::setRegion(const QString &region)
{
    if (region == m_region)
        return;
    m_region = region;
    emit regionChanged();
    refresh();
}

void WorldMapPicture::setRatio(qreal ratio)
{
    if (qFuzzyCompare(ratio, m_ratio))
        return;
    m_ratio = ratio;
    emit ratioChanged();
    refresh();
}

void WorldMapPicture::setSaturation(qreal saturation)
{
    if (qFuzzyCompare(saturation, m_saturation))
        return;
    m_saturation = saturation;
    emit saturationChanged();
    refresh();
}

void WorldMapPicture::setCircular(bool circular)
{
    if (circular == m_circular)
        return;
    m_circular = circular;
    emit circularChanged();
    update();
}

void WorldMapPicture::setTopRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_topRadius))
        return;
    m_topRadius = radius;
    emit topRadiusChanged();
    update();
}

void WorldMapPicture::setBottomRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_bottomRadius))
        return;
    m_bottomRadius = radius;
    emit bottomRadiusChanged();
    update();
}

void WorldMapPicture::setResourceName(const QString &name)
{
    if (name == m_resourceName)
        return;
    m_resourceName = name;
    emit resourceNameChanged();
    refresh();
}

void WorldMapPicture::setStretch(bool stretch)
{
    if (stretch == m_stretch)
        return;
    m_stretch = stretch;
    emit stretchChanged();
    update();
}

void WorldMapPicture::setFallbackColor(const QColor &color)
{
    if (color == m_fallbackColor)
        return;
    m_fallbackColor = color;
    emit fallbackColorChanged();
    update();
}

qreal WorldMapPicture::effectiveRatio() const
{
    // A ratio of 0 or less means the cut follows the item's own proportions; an item without
    // height counts as square.
    if (m_ratio > 0)
        return m_ratio;
    return height() > 0 ? width() / height() : 1;
}

MapRect WorldMapPicture::cropRect() const
{
    const auto kind = zoneKindFromRaw(m_region.toStdString());
    return kind ? WorldMap::shared().geometry().cropRect(*kind, effectiveRatio()) : MapRect{0, 0, 1, 1};
}

void WorldMapPicture::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // With a fixed ratio the cut does not depend on the size, and a mere move changes nothing, so
    // neither fetches the picture again.
    if (m_ratio <= 0 && newGeometry.size() != oldGeometry.size())
        refresh();
}

void WorldMapPicture::refresh()
{
    // Taken before the picture is replaced, so that pictureChanged() goes out only when a picture
    // appears or disappears. Swapping one for another just repaints.
    const bool had = hasPicture();
    QImage cut;
    // A resource name takes precedence over the region. A region without a fixed ratio waits until
    // the item has a size; until then the cut stays null.
    if (!m_resourceName.isEmpty())
        cut = QImage(AppPaths::resourcePath(m_resourceName));
    else if (zoneKindFromRaw(m_region.toStdString()) && (m_ratio > 0 || (width() > 0 && height() > 0)))
        cut = WorldMap::shared().crop(cropRect());
    m_picture = ImageTone::withSaturation(cut, m_saturation);
    if (had != hasPicture())
        emit pictureChanged();
    update();
}

void WorldMapPicture::paint(QPainter *painter)
{
    const QRectF bounds = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_circular) {
        QPainterPath circle;
        circle.addEllipse(bounds);
        painter->setClipPath(circle);
    } else if (m_topRadius > 0 || m_bottomRadius > 0) {
        // Each rounded shape runs past the other edge, where nothing is drawn, so only its own
        // corners show round.
        QPainterPath top, bottom;
        // In an item 100 high with a top radius of 12, this shape reaches down to 112, which puts
        // its lower round corners outside the item. The other shape does the same upwards, and the
        // intersection keeps the right corners of each.
        top.addRoundedRect(bounds.adjusted(0, 0, 0, m_topRadius), m_topRadius, m_topRadius);
        bottom.addRoundedRect(bounds.adjusted(0, -m_bottomRadius, 0, 0), m_bottomRadius, m_bottomRadius);
        painter->setClipPath(top.intersected(bottom));
    }
    if (m_picture.isNull()) {
        // The clip is already set, so the fallback colour takes the same shape as a picture would.
        if (m_fallbackColor.alpha() > 0)
            painter->fillRect(bounds, m_fallbackColor);
        return;
    }
    // Stretching uses the whole picture, whatever its proportions, and may distort it.
    QRectF source = m_picture.rect();
    if (!m_stretch) {
        // Fill in proportion: the middle of the picture that has the item's proportions.
        const qreal itemRatio = bounds.width() / bounds.height();
        const qreal pictureRatio = source.width() / source.height();
        if (pictureRatio > itemRatio) {
            // The picture is too wide, so both sides are trimmed equally: 300 × 100 in a square
            // item gives w = 100 and a source starting at x = 100.
            const qreal w = source.height() * itemRatio;
            source = QRectF(source.x() + (source.width() - w) / 2, source.y(), w, source.height());
        } else {
            // The picture is too tall or fits exactly: 100 × 300 in a square item gives h = 100
            // starting at y = 100, and with equal proportions nothing is trimmed.
            const qreal h = source.width() / itemRatio;
            source = QRectF(source.x(), source.y() + (source.height() - h) / 2, source.width(), h);
        }
    }
    painter->drawImage(bounds, m_picture, source);
}

} // namespace quendal
