/*
 * Resolves light/dark pairs to opaque colours and picks the pair for each article.
 */
#include "app/ui/ThemeColor.h"

namespace quendal {

QColor ThemeColor::resolve(ColorScheme scheme) const
{
    const std::uint32_t v = scheme == ColorScheme::dark ? dark : light;
    // Red is the highest of the three bytes: 0x2563D8 gives 37, 99, 216.
    return QColor::fromRgb(static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                           static_cast<int>(v & 0xFF), 255);
}

ThemeColor articleColor(Article article)
{
    switch (article) {
    case Article::der:
        return dynamicColor(0x2563D8, 0x6EA1FF);
    case Article::die:
        return dynamicColor(0xCC3333, 0xFF6B6B);
    case Article::das:
        return dynamicColor(0x1F8F4E, 0x4CC983);
    }
    // Reached only by a value outside the three enumerators, which gets the colour of der.
    return dynamicColor(0x2563D8, 0x6EA1FF);
}

QColor roadBackground()
{
    static const QColor colour = QColor::fromRgbF(0.09f, 0.08f, 0.08f, 1.0f);
    return colour;
}

} // namespace quendal
