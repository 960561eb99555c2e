/*
 * Paints a recording's samples as vertical bars, with an optional marked time span behind them.
 * The setters store a value, signal it and request a repaint; the bars are reduced afresh from the
 * samples on every paint. Bar count, positions, highlight and the time under a point all come from
 * the Waveform functions, given the current width.
 */
#include "app/speech/mic/WaveformCanvas.h"

#include <span>

#include <QPainter>
#include <QPainterPath>

#include "core/visuals/Waveform.h"

namespace quendal {

WaveformCanvas::WaveformCanvas(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // The number of bars depends on the width and their length on the height.
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void WaveformCanvas::setSamples(const QList<float> &samples)
{
    // Assigned without comparing, so even equal samples signal and repaint.
    m_samples = samples;
    emit samplesChanged();
    update();
}

void WaveformCanvas::setHighlight(const QVariant &highlight)
{
    if (highlight == m_highlight)
        return;
    m_highlight = highlight;
    emit highlightChanged();
    update();
}

void WaveformCanvas::setDuration(double seconds)
{
    if (seconds == m_duration)
        return;
    m_duration = seconds;
    emit durationChanged();
    update();
}

void WaveformCanvas::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

std::vector<float> WaveformCanvas::bars() const
{
    return Waveform::reduce(std::span<const float>(m_samples.constData(), std::size_t(m_samples.size())),
                            Waveform::barCount(width()));
}

QVariant WaveformCanvas::timeAt(double x) const
{
    const std::optional<double> time = Waveform::timeAt(x, width(), m_duration);
    // An invalid variant, undefined in QML, tells no time apart from time 0.
    return time ? QVariant(*time) : QVariant();
}

void WaveformCanvas::paint(QPainter *painter)
{
    const double w = width();
    const double h = height();
    painter->setRenderHint(QPainter::Antialiasing);
    const QVariantList span = m_highlight.toList();
    // Drawn first so that the bars lie on top; anything but a pair marks nothing.
    if (span.size() == 2)
        if (const auto mark = Waveform::highlight(span[0].toDouble(), span[1].toDouble(), m_duration, w)) {
            QColor fill = m_color;
            fill.setAlphaF(0.18f);
            painter->setPen(Qt::NoPen);
            painter->setBrush(fill);
            painter->drawRoundedRect(QRectF(mark->x, 0, mark->width, h), 4, 4);
        }

    const std::vector<float> values = bars();
    QPainterPath path;
    const double middle = h / 2;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double x = Waveform::barX(int(i));
        const double half = Waveform::barHalfLength(values[i], h);
        // With height 40 and a half length of 10 the line runs from 10 to 30; the round caps add 1
        // at each end.
        path.moveTo(x, middle - half);
        path.lineTo(x, middle + half);
    }
    QPen pen(m_color, 2);
    pen.setCapStyle(Qt::RoundCap);
    // Also replaces the missing pen the highlight leaves behind, without which no bar would show.
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
}

} // namespace quendal
