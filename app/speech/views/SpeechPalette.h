#pragma once
// The speech views' colours for QML, resolved for an appearance the view passes in (its
// palette's `dark`), so a view that forces one appearance gets matching colours.
#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendal {

class SpeechPalette : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static SpeechPalette *create(QQmlEngine *, QJSEngine *);

    // A verdict ("fine", "uncertain", "flagged"; anything else: none) as the result view, the
    // sound row or a ribbon marker colours it.
    Q_INVOKABLE static QColor resultVerdict(const QString &verdict, bool dark);
    Q_INVOKABLE static QColor rowVerdict(const QString &verdict, bool dark);
    Q_INVOKABLE static QColor markerVerdict(const QString &verdict, bool dark);
    // A vowel tone by its case name ("front" …); a name that is no tone gets the neutral grey.
    Q_INVOKABLE static QColor tone(const QString &tone, bool dark);

private:
    SpeechPalette() = default;
};

} // namespace quendal
