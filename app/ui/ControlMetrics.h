#pragma once
// The few computations the shared controls make, kept out of QML so they can be tested directly.
#include <QLocale>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendal {

// The width of a progress bar's fill: `value` clamped to 0…1 times `width`, but at least `height`
// (a round dot) for any progress above zero, and nothing at zero, below zero or for a broken value.
double progressFillWidth(double width, double height, double value);

// `value` (a fraction, not clamped) as a whole percentage in the locale's own notation: 0.5 → "50%" in
// English, "50 %" in German.
QString percentText(double value, const QLocale &locale = QLocale());

// An integer as plain decimal digits with no grouping.
QString plainNumber(qint64 value);

class ControlMetrics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    static ControlMetrics *create(QQmlEngine *, QJSEngine *) { return new ControlMetrics; }

    Q_INVOKABLE double progressFillWidth(double width, double height, double value) const
    {
        return quendal::progressFillWidth(width, height, value);
    }
    Q_INVOKABLE QString percentText(double value) const { return quendal::percentText(value); }
    Q_INVOKABLE QString plainNumber(double value) const;
};

} // namespace quendal
