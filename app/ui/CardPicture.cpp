#include "app/ui/CardPicture.h"

#include <QPainter>
#include <QPainterPath>

#include "app/ui/ImageTone.h"

#include <algorithm>

namespace quendal {

CardPicture::CardPicture(QQuickItem *parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void CardPicture::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    const QString path = source.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + source.path()
                                                                  : source.toLocalFile();
    m_image = path.isEmpty() ? QImage() : QImage(path);
    updateShown();
    emit sourceChanged();
}

void CardPicture::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    update();
    emit radiusChanged();
}

void CardPicture::setBottomRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_bottomRadius))
        return;
    m_bottomRadius = radius;
    update();
    emit radiusChanged();
}

void CardPicture::setSaturation(qreal saturation)
{
    saturation = std::clamp(saturation, 0.0, 1.0);
    if (qFuzzyCompare(saturation, m_saturation))
        return;
    m_saturation = saturation;
    updateShown();
    emit saturationChanged();
}

void CardPicture::updateShown()
{
    m_shown = ImageTone::withSaturation(m_image, m_saturation);
    update();
}

void CardPicture::paint(QPainter *painter)
{
    if (m_shown.isNull() || width() <= 0 || height() <= 0)
        return;
    // Crop to fill: scale so the shorter side fits, centre the rest.
    const QSizeF box(width(), height());
    const qreal scale = std::max(box.width() / m_shown.width(), box.height() / m_shown.height());
    const QSizeF part(box.width() / scale, box.height() / scale);
    const QRectF from(QPointF((m_shown.width() - part.width()) / 2, (m_shown.height() - part.height()) / 2), part);

    const qreal limit = std::min(box.width(), box.height()) / 2;
    const qreal r = std::min(m_radius, limit);
    const qreal b = std::min(m_bottomRadius, limit);
    const qreal w = box.width();
    const qreal h = box.height();
    QPainterPath clip;
    clip.moveTo(0, h - b);
    clip.lineTo(0, r);
    clip.arcTo(QRectF(0, 0, 2 * r, 2 * r), 180, -90);
    clip.lineTo(w - r, 0);
    clip.arcTo(QRectF(w - 2 * r, 0, 2 * r, 2 * r), 90, -90);
    clip.lineTo(w, h - b);
    clip.arcTo(QRectF(w - 2 * b, h - 2 * b, 2 * b, 2 * b), 0, -90);
    clip.lineTo(b, h);
    clip.arcTo(QRectF(0, h - 2 * b, 2 * b, 2 * b), 270, -90);
    clip.closeSubpath();

    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(clip);
    painter->drawImage(QRectF(QPointF(0, 0), box), m_shown, from);
}

} // namespace quendal
