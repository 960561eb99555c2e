#pragma once
// The platform's standard colours that the recording controls use beyond the theme palette:
// red, yellow and green as light/dark pairs, and the translucent grey fills behind the quality
// banner and the level meter. QML reaches them through MicPalette.
#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/ui/ThemeColor.h"
#include "app/speech/views/SpeechColors.h"

class QQmlEngine;
class QJSEngine;

namespace quendal {

namespace miccolor {
inline constexpr ThemeColor systemRed = dynamicColor(0xFF3B30, 0xFF453A);
inline constexpr ThemeColor systemYellow = dynamicColor(0xFFCC00, 0xFFD60A);
inline constexpr ThemeColor systemGreen = speechcolor::standardGreen;
// Grey 0x767680 at 12 % (light) or 24 % (dark), and 0x747480 at 8 % or 0x767680 at 18 %.
QColor tertiaryFill(bool dark);
QColor quaternaryFill(bool dark);
} // namespace miccolor

class MicPalette : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static MicPalette *create(QQmlEngine *, QJSEngine *);

    // "red", "yellow" or "green" for the appearance; anything else is red.
    Q_INVOKABLE static QColor system(const QString &name, bool dark);
    Q_INVOKABLE static QColor tertiaryFill(bool dark) { return miccolor::tertiaryFill(dark); }
    Q_INVOKABLE static QColor quaternaryFill(bool dark) { return miccolor::quaternaryFill(dark); }

private:
    MicPalette() = default;
};

} // namespace quendal
