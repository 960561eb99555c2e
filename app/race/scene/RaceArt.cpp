/*
 * Turns a scene's sprite references into textures and measures text with the same fonts it is
 * painted with, so a layout made from the sizes fits the pictures. texture() hands atlas names to
 * the atlas; for the rest it looks in m_drawn, and on a miss parses the name, paints the text
 * through drawText() or drawTag() and keeps the result. Both painters work in points on a canvas
 * scaled to the atlas's pixel density. The cache has no lock, so calls must not overlap.
 */
#include "app/race/scene/RaceArt.h"

#include <cmath>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "core/race/RaceScenePalette.h"

namespace quendal {

namespace {

// Drawn text is kept; past this many pictures the oldest set is dropped and drawn again on use.
constexpr std::size_t kMaxDrawn = 256;

QColor colour(const SceneRgb &rgb, float alpha = 1) { return QColor::fromRgbF(rgb[0], rgb[1], rgb[2], alpha); }

RaceTextSize measure(const QFont &font, const QString &text)
{
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

// A transparent picture of `size` points at the atlas's pixels per point, painted in points.
QImage canvas(double width, double height)
{
    // Part pixels round up so that nothing is cut off, and the minimum of 1 keeps the image valid
    // for a painter when the text has no width.
    constexpr double ppp = SpriteAtlas::kPixelsPerPoint;
    QImage image(std::max(1, int(std::ceil(width * ppp))), std::max(1, int(std::ceil(height * ppp))),
                 QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

SceneTexture finish(const QImage &image, double width, double height)
{
    SceneTexture texture = SceneTexture::fromImage(image, SpriteAtlas::kPixelsPerPoint);
    // The canvas was rounded up to whole pixels, so the exact size in points is put back; for
    // labels and emoji it matches what labelSize() and emojiSize() report.
    texture.size = QSizeF(width, height);
    return texture;
}

} // namespace

RaceArt::RaceArt(const QString &folder) : m_atlas(folder, QStringLiteral("Race")) {}

RaceArt &RaceArt::shared()
{
    static RaceArt *art = new RaceArt; // kept for the life of the process
    return *art;
}

QFont RaceArt::labelFont(double pointSize)
{
    // Looked up once: a Comfortaa registered after the first call is not noticed, and labels stay
    // in the default font.
    static const bool rounded = QFontDatabase::families().contains(QStringLiteral("Comfortaa"));
    QFont font = rounded ? QFont(QStringLiteral("Comfortaa")) : QFont();
    font.setBold(true);
    // Scene points are the view's logical pixels, whatever the screen's dots per inch.
    font.setPixelSize(std::max(1, int(std::lround(pointSize))));
    return font;
}

QFont RaceArt::emojiFont(double pointSize)
{
    QFont font;
    font.setPixelSize(std::max(1, int(std::lround(pointSize))));
    return font;
}

RaceTextSize RaceArt::labelSize(const std::string &text, double pointSize)
{
    return measure(labelFont(pointSize), QString::fromStdString(text));
}

RaceTextSize RaceArt::emojiSize(const std::string &text, double pointSize)
{
    return measure(emojiFont(pointSize), QString::fromStdString(text));
}

SceneTexture RaceArt::texture(const SceneTextureRef &ref)
{
    const auto kind = RaceTextureKind(ref.kind);
    if (kind == RaceTextureKind::atlas)
        return m_atlas.texture(QString::fromStdString(ref.name));
    // The kind is part of the key, as the same name under another kind gives another picture.
    const auto key = std::make_pair(ref.kind, ref.name);
    if (const auto hit = m_drawn.find(key); hit != m_drawn.end())
        return hit->second;
    const std::optional<RaceTextName> name = parseRaceTextName(ref.name);
    if (!name)
        return {};
    if (m_drawn.size() >= kMaxDrawn)
        m_drawn.clear();
    // The parsed number depends on the kind: for a tag, 1 asks for the look of the own tag; for a
    // label or emoji it is the font size.
    const SceneTexture texture = kind == RaceTextureKind::tag ? drawTag(name->number == 1, QString::fromStdString(name->text))
                                                              : drawText(kind, *name);
    m_drawn.emplace(key, texture);
    return texture;
}

SceneTexture RaceArt::drawText(RaceTextureKind kind, const RaceTextName &name)
{
    if (kind != RaceTextureKind::label && kind != RaceTextureKind::emoji)
        return {};
    const QFont font = kind == RaceTextureKind::label ? labelFont(name.number) : emojiFont(name.number);
    const QString text = QString::fromStdString(name.text);
    const RaceTextSize size = measure(font, text);
    QImage image = canvas(size.width, size.height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(SpriteAtlas::kPixelsPerPoint, SpriteAtlas::kPixelsPerPoint);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, size.width, size.height), Qt::AlignCenter, text);
    painter.end();
    return finish(image, size.width, size.height);
}

SceneTexture RaceArt::drawTag(bool own, const QString &text)
{
    namespace pal = racePalette;
    const QFont font = labelFont(9);
    // The rim is stroked half inside and half outside the pill, hence the canvas is one line
    // larger: a text 30 wide gives w = 42, a canvas of 42.8 by 13.8 and a pill from 0.4 to 42.4
    // across.
    const double w = measure(font, text).width + 12, h = 13, line = 0.8;
    QImage image = canvas(w + line, h + line);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(SpriteAtlas::kPixelsPerPoint, SpriteAtlas::kPixelsPerPoint);
    const QRectF pill(line / 2, line / 2, w, h);
    QPainterPath path;
    path.addRoundedRect(pill, 6.5, 6.5);
    if (own) {
        painter.fillPath(path, colour(pal::accent));
    } else {
        painter.fillPath(path, colour(pal::white, pal::tagFillAlpha));
        painter.setPen(QPen(colour(pal::tagRim), line));
        painter.drawPath(path);
    }
    painter.setFont(font);
    // Set again because the rim's pen may still be in place.
    painter.setPen(own ? colour(pal::white) : colour(pal::ink));
    painter.drawText(pill, Qt::AlignCenter, text);
    painter.end();
    return finish(image, w + line, h + line);
}

} // namespace quendal
