/*
 * Draws gate signs as images and caches them by key. texture() looks for the key, and on a miss
 * has render() paint the sign and stores the result. render() first measures the texts, since they
 * decide the size of both plates and thus of the image, and then paints from back to front: cords
 * and second plate, main plate, main text, badge. Lengths are in points, and the painter's scale
 * turns them into pixels. Text must be measured at the canvas's resolution, or the plates would
 * not fit what is drawn.
 */
#include "app/road/scene/SignRenderer.h"

#include <algorithm>
#include <cmath>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

#include "app/ui/Symbols.h"

namespace quendal {

namespace {

// The text margins are totals for both sides, added to the measured text; the badge room comes on
// top for a sign with a badge. The factor limits the second plate to 1.15 times the width of the
// main one.
constexpr double kMinPlateWidth = 169.4;
constexpr double kTextMargin = 54.56;
constexpr double kBadgeRoom = 34.65;
constexpr double kSubGap = 14.08;
constexpr double kSubHeight = 49;
constexpr double kMinSubWidth = 123.2;
constexpr double kSubMargin = 39.6;
constexpr double kSubMaxFactor = 1.15;
// Shrinking a long main text stops here; beyond it the word is elided.
constexpr double kMinTextScale = 0.5;
// The widest sign in points: its pixels stay within the cap.
const double kMaxWidth = std::floor(SignRenderer::kMaxPixelWidth / SignRenderer::kPixelsPerPoint);

// A string_view need not end in a null character, so the length is passed along.
QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

QColor rgba(double r, double g, double b, double a = 1) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }

const QColor &inkColour()
{
    static const QColor c = rgba(0.24, 0.14, 0.07);
    return c;
}
const QColor &subColour()
{
    static const QColor c = rgba(1.0, 0.93, 0.8);
    return c;
}

QColor articleColour(Article a)
{
    switch (a) {
    case Article::der: return rgba(0.16, 0.42, 0.84);
    case Article::die: return rgba(0.84, 0.22, 0.24);
    case Article::das: return rgba(0.14, 0.6, 0.34);
    }
    return inkColour();
}

// Point sizes are drawing units: the image is set to 72 dots per inch before painting.
QFont systemFont(double size, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(size);
    font.setWeight(weight);
    return font;
}

QFont roundedFont(double size, QFont::Weight weight)
{
    // The families are looked up once, so the font must be registered before the first sign is
    // drawn; one added later is not noticed.
    static const bool hasRounded = QFontDatabase::families().contains(QStringLiteral("Comfortaa"));
    if (!hasRounded)
        return systemFont(size, weight);
    QFont font(QStringLiteral("Comfortaa"));
    font.setPointSizeF(size);
    font.setWeight(weight);
    return font;
}

QImage canvas(QSizeF points)
{
    QImage image(int(std::ceil(points.width() * SignRenderer::kPixelsPerPoint)),
                 int(std::ceil(points.height() * SignRenderer::kPixelsPerPoint)), QImage::Format_RGBA8888_Premultiplied);
    // 72 / 0.0254 is 2834.6, rounded to 2835 dots per metre. One font point is then about one
    // pixel before the painter's scale, so text and shapes grow by the same factor.
    const int dotsPerMeter = int(std::lround(72 / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::transparent);
    return image;
}

// One run of the main text: text, font and colour.
struct Run {
    QString text;
    QFont font;
    QColor colour;
    double width(const QPaintDevice *device) const { return QFontMetricsF(font, device).horizontalAdvance(text); }
};

// The plate picture stretched over `target` as if its height were `h` points: the middle
// stretches, the caps (0.14 h top and bottom, 0.28 h left and right) keep their size.
void drawPlate(QPainter &p, const QImage &plate, const QRectF &target, double h)
{
    const double ph = plate.height();
    const double pw = plate.width();
    const double pxPerPoint = ph / h;
    // With h = 49 the caps are 6.86 high and 13.72 wide. A target narrower than two side caps
    // gives each half its width, which leaves the middle column empty.
    const double capY = 0.14 * h, capX = std::min(0.28 * h, target.width() / 2);
    const double srcCapY = capY * pxPerPoint, srcCapX = std::min(capX * pxPerPoint, pw / 2);
    // Four cut positions on each axis make nine slices; slice (i, j) runs from cut i to i + 1
    // across and from j to j + 1 down, in target and source alike.
    const double xs[] = {0, capX, target.width() - capX, target.width()};
    const double ys[] = {0, capY, h - capY, h};
    const double sxs[] = {0, srcCapX, pw - srcCapX, pw};
    const double sys[] = {0, srcCapY, ph - srcCapY, ph};
    // Slices meet on whole pixels, so no seam shows between them.
    const auto snap = [](double v) {
        // The rounding counts on a painter that is scaled but not shifted; a translation by part
        // of a pixel would move the cuts off the pixel grid again.
        return std::round(v * SignRenderer::kPixelsPerPoint) / SignRenderer::kPixelsPerPoint;
    };
    p.save();
    // Smoothed edges would blend with the transparent ground and show as lines between slices.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const QRectF dst(QPointF(snap(target.x() + xs[i]), snap(target.y() + ys[j])),
                             QPointF(snap(target.x() + xs[i + 1]), snap(target.y() + ys[j + 1])));
            const QRectF src(sxs[i], sys[j], sxs[i + 1] - sxs[i], sys[j + 1] - sys[j]);
            if (dst.width() > 0 && dst.height() > 0 && src.width() > 0 && src.height() > 0)
                p.drawImage(dst, plate, src);
        }
    p.restore();
}

QTextOption direction(bool rightToLeft)
{
    // Callers pass a box about as wide as the measured text, so the direction settles the order of
    // the characters more than their place.
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    return option;
}

} // namespace

SignRenderer::SignRenderer(QString platePath) : m_platePath(std::move(platePath)) {}

const QImage *SignRenderer::plate()
{
    // A failed load is not remembered: m_plate stays empty and the next sign drawn tries the file
    // again. Until then render() gets null and paints without the picture.
    if (!m_plate) {
        QImage image(m_platePath);
        if (!image.isNull())
            m_plate = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    }
    return m_plate ? &*m_plate : nullptr;
}

SignRenderer::Sign SignRenderer::texture(const Key &key)
{
    const auto hit = std::find_if(m_cache.begin(), m_cache.end(), [&](const auto &entry) { return entry.first == key; });
    if (hit != m_cache.end())
        return hit->second;
    const QImage image = render(key, plate());
    // The size is taken back from the pixels, since the canvas rounds up to whole ones and may be
    // slightly larger than the points asked for.
    const double w = image.width() / kPixelsPerPoint, h = image.height() / kPixelsPerPoint;
    Sign sign{SceneTexture::fromImage(image, kPixelsPerPoint), QSizeF(w, h), kPlateHeight};
    // The oldest entry makes room, however recently it was used, because a hit does not move an
    // entry. Callers hold their own copy of the sign, so dropping the entry does not change
    // theirs.
    if (m_cache.size() >= kCapacity)
        m_cache.pop_front();
    m_cache.emplace_back(key, sign);
    return sign;
}

const char *SignRenderer::symbol(Badge badge)
{
    switch (badge) {
    case Badge::speaking: return "speaker.wave.2.fill";
    case Badge::mic: return "mic.fill";
    case Badge::hearing: return "waveform";
    case Badge::thinking: return "ellipsis";
    case Badge::open: return "checkmark";
    case Badge::closed: return "exclamationmark";
    case Badge::skipped: return "bookmark.fill";
    case Badge::ear: return "ear";
    case Badge::question: return "questionmark";
    }
    // Reached by a value outside the enumerators; such a badge looks like the question badge, here
    // and in fill().
    return "questionmark";
}

QColor SignRenderer::fill(Badge badge)
{
    switch (badge) {
    case Badge::speaking:
    case Badge::thinking: return rgba(0.42, 0.3, 0.2);
    case Badge::open: return rgba(0.2, 0.62, 0.36);
    case Badge::closed: return rgba(0.9, 0.45, 0.12);
    case Badge::skipped: return rgba(0.45, 0.42, 0.5);
    case Badge::mic:
    case Badge::hearing:
    case Badge::ear:
    case Badge::question: return rgba(0.45, 0.3, 0.86);
    }
    return rgba(0.45, 0.3, 0.86);
}

QImage SignRenderer::render(const Key &key, const QImage *plate)
{
    // Measuring needs a device with the drawing's resolution.
    const QImage probe = canvas(QSizeF(1, 1));
    const QString main = QString::fromStdString(key.main);

    // 1. The main text as runs: a translation alone, or the article run and the word.
    std::vector<Run> runs;
    if (key.mainIsTranslation) {
        runs.push_back({main, systemFont(40.48, QFont::Bold), inkColour()});
    } else {
        if (key.article) {
            const QFont articleFont = roundedFont(34.32, QFont::Black);
            // A hidden article is replaced by a question mark in neutral grey, since the article's
            // own colour would give it away. The trailing space belongs to the run, so the gap
            // before the word is measured with it.
            if (key.articleHidden)
                runs.push_back({QStringLiteral("? "), articleFont, rgba(0.45, 0.45, 0.45)});
            else
                runs.push_back({latin1(rawValue(*key.article)) + u' ', articleFont, articleColour(*key.article)});
        }
        runs.push_back({main, roundedFont(44, QFont::Black), inkColour()});
    }
    double textWidth = 0;
    for (const Run &run : runs)
        textWidth += run.width(&probe);

    // 2. The plate; a text too long for the widest plate is shrunk, then the word elided.
    const double badgeRoom = key.badge ? kBadgeRoom : 0;
    // For example, a text 100 wide with a badge needs 100 + 54.56 + 34.65 = 189.21, rounded up to
    // 190; a text 80 wide without one needs 135 and gets the minimum of 169.4.
    double g = std::max(kMinPlateWidth, std::ceil(textWidth + kTextMargin + badgeRoom));
    double textScale = 1;
    if (g > kMaxWidth) {
        g = kMaxWidth;
        const double room = g - kTextMargin - badgeRoom;
        // With a room of 300, a text 400 wide is scaled by 0.75 and fits. One 800 wide would need
        // 0.375, is held at 0.5 and still takes 400, so its word must be cut.
        textScale = std::max(kMinTextScale, room / std::max(textWidth, 1.0));
        if (textWidth * textScale > room) {
            Run &word = runs.back();
            const double others = textWidth - word.width(&probe);
            // Font widths are unscaled, so the room is divided by the scale first: 300 / 0.5 =
            // 600, less 80 for an article, leaves the word 520. The word is the last run, so the
            // article stays whole.
            const double wordRoom = std::max(0.0, room / textScale - others);
            word.text = QFontMetricsF(word.font, &probe).elidedText(word.text, Qt::ElideRight, wordRoom);
            textWidth = others + word.width(&probe);
        }
    }

    // 3. The second line.
    const bool hasSub = key.sub && !key.sub->empty();
    const Run subRun{hasSub ? QString::fromStdString(*key.sub) : QString(), systemFont(27.28, QFont::DemiBold), subColour()};
    const double subTextWidth = hasSub ? subRun.width(&probe) : 0;
    // On a main plate of 169.4, a text 200 wide asks for 240 but gets 1.15 × 169.4 = 194.81; the
    // text is then shrunk to fit when it is drawn.
    const double subWidth =
        hasSub ? std::min({std::max(kMinSubWidth, std::ceil(subTextWidth + kSubMargin)), kSubMaxFactor * g, kMaxWidth}) : 0;
    const double height = hasSub ? kPlateHeight + kSubGap + kSubHeight : kPlateHeight;

    // 4. The image.
    const double width = std::max(g, subWidth);
    QImage image = canvas(QSizeF(width, height));
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    p.scale(kPixelsPerPoint, kPixelsPerPoint);

    // 5. The second plate, hanging below.
    if (hasSub) {
        const QRectF rect((width - subWidth) / 2, kPlateHeight + kSubGap, subWidth, kSubHeight);
        p.setPen(QPen(rgba(0.36, 0.25, 0.16), 3.08));
        // The two cords hang at a fifth of the width from either side and are drawn before the
        // plates, which cover the ends that reach under them.
        for (const double x : {rect.left() + 0.2 * subWidth, rect.right() - 0.2 * subWidth})
            p.drawLine(QPointF(x, 68.2), QPointF(x, 97.68));
        if (plate) {
            drawPlate(p, *plate, rect, kSubHeight);
            p.save();
            // Multiplying with black at 0.38 leaves opaque plate pixels at 62 % of their
            // brightness, which sets off the light text.
            p.setCompositionMode(QPainter::CompositionMode_Multiply);
            p.setPen(Qt::NoPen);
            p.setBrush(rgba(0, 0, 0, 0.38));
            p.drawRoundedRect(rect.adjusted(2.94, 3.92, -2.94, -3.92), 10.78, 10.78);
            p.restore();
        }
        const double room = subWidth - 26.4;
        // Continuing that case, the room is 194.81 - 26.4 = 168.41 and the scale 0.842. The box
        // height is divided by the scale, 49 / 0.842 = 58.2, so that it is 49 again once scaled.
        const double scale = subTextWidth > room ? std::max(room, 1.0) / subTextWidth : 1.0;
        p.save();
        p.translate(rect.center());
        p.scale(scale, scale);
        p.setFont(subRun.font);
        p.setPen(subRun.colour);
        p.drawText(QRectF(-subTextWidth / 2, -kSubHeight / scale / 2, subTextWidth, kSubHeight / scale), subRun.text,
                   direction(key.rightToLeft));
        p.restore();
    }

    // 6. The main plate.
    const QRectF plateRect((width - g) / 2, 0, g, kPlateHeight);
    if (plate) {
        drawPlate(p, *plate, plateRect, kPlateHeight);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(rgba(0.78, 0.58, 0.38));
        p.drawRoundedRect(plateRect, 19.25, 19.25);
    }

    // 7. The main text, with its light shadow below.
    const double drawnWidth = textWidth * textScale;
    // 27.28 is half the text margin. With a badge the text starts there instead of being centred,
    // which keeps the spare width on the badge's side.
    const double left = key.badge ? plateRect.left() + 27.28 : plateRect.left() + (g - drawnWidth) / 2;
    for (const bool shadow : {true, false}) {
        p.save();
        // The shift comes before the scaling, so the shadow stays 1.2 points below the text
        // however far that is shrunk.
        p.translate(left, kPlateHeight / 2 + (shadow ? 1.2 : 0));
        p.scale(textScale, textScale);
        double x = 0;
        for (const Run &run : runs) {
            const double w = run.width(&probe);
            p.setFont(run.font);
            p.setPen(shadow ? rgba(1.0, 0.9, 0.75, 0.55) : run.colour);
            // An article and its word are laid out from left to right even when the second line
            // runs the other way.
            const bool rtl = key.mainIsTranslation && key.rightToLeft;
            // The box reaches one plate height above and below the origin, which is the plate's
            // middle, so vertical centring puts the line there.
            p.drawText(QRectF(x, -kPlateHeight, w + 1, 2 * kPlateHeight), run.text, direction(rtl));
            x += w;
        }
        p.restore();
    }

    // 8. The badge.
    if (key.badge) {
        // The disc's radius is 23.1, so it ends 2.31 from the plate's edge and begins 48.51 from
        // it. The text ends at least 54.56 + 34.65 - 27.28 = 61.93 from that edge, which leaves a
        // gap of about 13.
        const QPointF centre(plateRect.right() - 25.41, 38.5);
        const double r = 46.2 / 2;
        p.setPen(Qt::NoPen);
        // A soft drop shadow: a few widening translucent discs.
        for (int i = 0; i < 3; ++i) {
            // Each disc adds a third of the strength: where all three overlap the shade is about
            // 0.31, and it thins out over radii of 23.1, 23.7 and 24.3.
            p.setBrush(rgba(0, 0, 0, 0.35 / 3));
            p.drawEllipse(centre + QPointF(0, 2), r + 0.6 * i, r + 0.6 * i);
        }
        p.setBrush(fill(*key.badge));
        p.drawEllipse(centre, r, r);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(rgba(1, 1, 1, 0.85), 3));
        // A pen 3 wide at radius 21.1 covers 19.6 to 22.6, so the ring stays inside the disc.
        p.drawEllipse(centre, r - 2, r - 2);
        QFont icon(Symbols::instance()->fontFamily());
        icon.setPointSizeF(22 * 1.15); // the icon font's glyphs fill less of their size than symbols do
        icon.setWeight(QFont::Bold);
        p.setFont(icon);
        p.setPen(Qt::white);
        p.drawText(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), Qt::AlignCenter,
                   Symbols::instance()->glyph(QString::fromLatin1(symbol(*key.badge))));
    }
    // Painting must be finished before the image is handed on, as a painter still active on it
    // would be working on an image that is being returned.
    p.end();
    return image;
}

} // namespace quendal
