/*
 * Blends each pixel with its own grey on a converted copy, so the caller's picture keeps its
 * colours.
 */
#include "app/ui/ImageTone.h"

#include <algorithm>
#include <cmath>

namespace quendal::ImageTone {

QImage withSaturation(const QImage &image, qreal saturation)
{
    if (image.isNull() || saturation >= 1.0 || qFuzzyCompare(saturation, 1.0))
        return image;
    // ARGB32 is not premultiplied, so the colours can be mixed without regard to alpha, and each
    // pixel is one QRgb, as the cast below needs.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            const double grey = 0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c);
            // At saturation 0.5 the colour (200, 100, 50) has grey 117.65 and becomes (159, 109,
            // 84).
            const auto mixed = [&](int v) { return std::clamp(int(std::lround(grey + (v - grey) * saturation)), 0, 255); };
            line[x] = qRgba(mixed(qRed(c)), mixed(qGreen(c)), mixed(qBlue(c)), qAlpha(c));
        }
    }
    return out;
}

} // namespace quendal::ImageTone
