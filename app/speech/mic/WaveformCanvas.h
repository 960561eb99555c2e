#pragma once
// A take drawn as a row of thin vertical bars, one every 3 points, reduced from the samples again
// at every paint in one pass; optionally a marked span behind the bars. WaveformView.qml puts it
// on screen and maps taps to times.
#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace quendal {

class WaveformCanvas : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // The take, 16 kHz mono, nominally −1 … 1.
    Q_PROPERTY(QList<float> samples READ samples WRITE setSamples NOTIFY samplesChanged)
    // [start, end] in seconds, or undefined for no mark.
    Q_PROPERTY(QVariant highlight READ highlight WRITE setHighlight NOTIFY highlightChanged)
    // The take's length in seconds (sample count ÷ 16,000); places the mark and maps taps.
    Q_PROPERTY(double duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit WaveformCanvas(QQuickItem *parent = nullptr);

    const QList<float> &samples() const { return m_samples; }
    void setSamples(const QList<float> &samples);
    QVariant highlight() const { return m_highlight; }
    void setHighlight(const QVariant &highlight);
    double duration() const { return m_duration; }
    void setDuration(double seconds);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    // The bar values at the current width.
    std::vector<float> bars() const;
    // The time under `x`, or undefined when the take has no length.
    Q_INVOKABLE QVariant timeAt(double x) const;

    void paint(QPainter *painter) override;

signals:
    void samplesChanged();
    void highlightChanged();
    void durationChanged();
    void colorChanged();

private:
    QList<float> m_samples;
    QVariant m_highlight;
    double m_duration = 0;
    QColor m_color;
};

} // namespace quendal
