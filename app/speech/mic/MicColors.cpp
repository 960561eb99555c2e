/*
 * Answers colour requests for a light or dark appearance, and creates the palette object through
 * which QML asks for them.
 */
#include "app/speech/mic/MicColors.h"

#include <QJSEngine>

namespace quendal {

QColor miccolor::tertiaryFill(bool dark)
{
    // The last number is the opacity out of 255: 24 % is 61.2, stored as 61, and 12 % is 30.6,
    // stored as 31.
    return dark ? QColor(0x76, 0x76, 0x80, 61) : QColor(0x76, 0x76, 0x80, 31);
}

QColor miccolor::quaternaryFill(bool dark)
{
    return dark ? QColor(0x76, 0x76, 0x80, 46) : QColor(0x74, 0x74, 0x80, 20);
}

MicPalette *MicPalette::create(QQmlEngine *, QJSEngine *)
{
    auto *palette = new MicPalette;
    // The palette has no parent, so the engine is made its owner and frees it.
    QJSEngine::setObjectOwnership(palette, QJSEngine::JavaScriptOwnership);
    return palette;
}

QColor MicPalette::system(const QString &name, bool dark)
{
    const ColorScheme scheme = dark ? ColorScheme::dark : ColorScheme::light;
    if (name == QLatin1String("green"))
        return miccolor::systemGreen.resolve(scheme);
    if (name == QLatin1String("yellow"))
        return miccolor::systemYellow.resolve(scheme);
    return miccolor::systemRed.resolve(scheme);
}

} // namespace quendal
