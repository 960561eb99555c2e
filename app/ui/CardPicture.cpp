/*
 * Draws a picture cropped to fill a box with rounded corners, decoding it late and at about the
 * size needed. setSource reads the header and requests a polish; updatePolish, which Qt Quick runs
 * before rendering, decodes into m_image; updateShown derives the toned m_shown from it, and paint
 * draws that. A new box size or pixel ratio requests another polish, while radius and saturation
 * changes reuse the pixels already held.
 */
#include "app/ui/CardPicture.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include "app/ui/ImageTone.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace quendal {
namespace {

// A reader that takes the format from the file's suffix: finding it from the content loads every
// image plugin (and Qt SVG with them) even for a PNG, which Qt reads itself. The content decides
// only when the suffix is wrong.
std::unique_ptr<QImageReader> readerFor(const QString &path)
{
    auto reader = std::make_unique<QImageReader>(path, QFileInfo(path).suffix().toLatin1());
    reader->setAutoDetectImageFormat(false);
    if (!reader->canRead())
        reader = std::make_unique<QImageReader>(path);
    // May still be unable to read the file, so callers check canRead or the decoded image.
    return reader;
}

} // namespace

CardPicture::CardPicture(QQuickItem *parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

QString CardPicture::path() const
{
    // Qt opens resources by a colon path: "qrc:/a/b.jpg" becomes ":/a/b.jpg". A URL that is
    // neither a resource nor a local file gives an empty path.
    return m_source.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + m_source.path() : m_source.toLocalFile();
}

void CardPicture::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    // Dropped at once, or updatePolish could find the old pixels large enough and keep them for
    // the new source.
    m_image = QImage();
    // Only the header now: the pixels are decoded once the box's size is known (updatePolish).
    const QString file = path();
    const auto reader = file.isEmpty() ? nullptr : readerFor(file);
    const bool readable = reader && reader->canRead();
    // Some formats cannot tell their size without decoding; the size is then empty and the whole
    // picture is decoded.
    m_fullSize = readable ? reader->size() : QSize();
    updateShown();
    polish();
    emit sourceChanged();
    setReadable(readable);
}

void CardPicture::setReadable(bool readable)
{
    if (readable == m_readable)
        return;
    m_readable = readable;
    emit loadedChanged();
}

QSize CardPicture::wantedSize() const
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const qreal w = width() * ratio;
    const qreal h = height() * ratio;
    if (m_fullSize.isEmpty() || w <= 0 || h <= 0)
        return {};
    // Cropped to fill, as paint() draws it.
    const qreal scale = std::max(w / m_fullSize.width(), h / m_fullSize.height());
    // Decoding larger than the original would add no detail.
    if (scale >= 1)
        return {};
    // A 4000 by 3000 picture in a 500 by 300 box at ratio 2 needs 1000 by 600 pixels: the scale is
    // 0.25, the larger of 0.25 and 0.2, giving 1000 by 750. Rounding up avoids falling a pixel
    // short.
    return {int(std::ceil(m_fullSize.width() * scale)), int(std::ceil(m_fullSize.height() * scale))};
}

void CardPicture::updatePolish()
{
    // Without a box there is no size to decode for; geometryChange requests another polish when
    // the size changes.
    if (!m_readable || width() <= 0 || height() <= 0)
        return;
    const QSize wanted = wantedSize();
    // A picture decoded at this size or larger is only drawn smaller.
    if (!m_image.isNull() && (wanted.isEmpty() ? m_image.size() == m_fullSize || m_fullSize.isEmpty()
                                               : m_image.width() >= wanted.width() && m_image.height() >= wanted.height()))
        return;
    const auto reader = readerFor(path());
    // Has to be set before read, which applies it while decoding.
    if (!wanted.isEmpty())
        reader->setScaledSize(wanted);
    m_image = reader->read();
    // A good header can precede broken pixels. Marking the picture unreadable also stops further
    // attempts until another source is set.
    if (m_image.isNull())
        setReadable(false);
    updateShown();
}

void CardPicture::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        polish();
}

void CardPicture::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    // Another screen or window can have a different pixel ratio, so the same box may need more
    // pixels. Leaving a scene, with no window, needs nothing.
    if (change == ItemDevicePixelRatioHasChanged || (change == ItemSceneChange && value.window))
        polish();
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
    // Clamped before the comparison, so 1.5 on a picture already at 1 changes nothing and emits
    // nothing.
    saturation = std::clamp(saturation, 0.0, 1.0);
    if (qFuzzyCompare(saturation, m_saturation))
        return;
    m_saturation = saturation;
    updateShown();
    emit saturationChanged();
}

void CardPicture::updateShown()
{
    // Derived from m_image rather than from the previous m_shown, so colour taken away can come
    // back.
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
    // An 800 by 600 image in a 400 by 200 box has scale 0.5, so an 800 by 400 part is shown,
    // starting 100 pixels down.
    const QRectF from(QPointF((m_shown.width() - part.width()) / 2, (m_shown.height() - part.height()) / 2), part);

    // Beyond half the shorter side, neighbouring arcs would overlap: in a 100 by 40 box a radius
    // of 30 is drawn as 20.
    const qreal limit = std::min(box.width(), box.height()) / 2;
    const qreal r = std::min(m_radius, limit);
    const qreal b = std::min(m_bottomRadius, limit);
    const qreal w = box.width();
    const qreal h = box.height();
    QPainterPath clip;
    // Runs clockwise from the lower left edge; Qt counts positive angles anticlockwise, hence the
    // sweeps of -90.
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
