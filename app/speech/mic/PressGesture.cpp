/*
 * Turns raw touch events into one press and one release, and words the screen reader's side of a
 * hold control. A touch going down starts a timer that marks a long press; lifting, cancelling and
 * straying all meet in finish, whose guard on the pressing flag lets only the first of them
 * release.
 */
#include "app/speech/mic/PressGesture.h"

#include <chrono>
#include <cmath>

#include <QLineF>

namespace quendal {

QString holdControlName(bool recording)
{
    return recording ? PressGesture::tr("Recording. Release to stop.") : PressGesture::tr("Hold to record");
}

QString holdControlAction(bool recording)
{
    return recording ? PressGesture::tr("Stop") : PressGesture::tr("Start recording");
}

PressGesture::PressGesture(QObject *parent) : QObject(parent) {}

PressGesture::~PressGesture() = default;

void PressGesture::setMinimumDuration(double seconds)
{
    if (seconds == m_minimumDuration)
        return;
    m_minimumDuration = seconds;
    emit minimumDurationChanged();
}

void PressGesture::setMaximumDistance(double points)
{
    if (points == m_maximumDistance)
        return;
    m_maximumDistance = points;
    emit maximumDistanceChanged();
}

void PressGesture::setRecording(bool recording)
{
    if (recording == m_recording)
        return;
    m_recording = recording;
    emit recordingChanged();
}

void PressGesture::accessibilityAction()
{
    if (m_recording)
        emit released();
    else
        emit pressed();
}

void PressGesture::touchBegan(QPointF point)
{
    if (m_pressing)
        return;
    m_start = point;
    setLongPress(false);
    // The default 0.05 seconds becomes 50 ms; a negative duration counts as 0.
    const auto delay = std::chrono::milliseconds(std::lround(std::max(m_minimumDuration, 0.0) * 1000));
    m_minimum = m_scheduler->after(delay, [this] { setLongPress(true); });
    setPressing(true);
    emit pressed();
}

void PressGesture::touchMoved(QPointF point)
{
    // Measured straight from the starting point, not along the path: a move by (36, 48) is exactly
    // 60 and holds at the default limit, (40, 48) is about 62.5 and ends the press.
    if (m_pressing && QLineF(m_start, point).length() > m_maximumDistance)
        finish();
}

void PressGesture::finish()
{
    if (!m_pressing)
        return;
    // A timer left running would mark a long press after the release.
    m_minimum.cancel();
    setLongPress(false);
    setPressing(false);
    emit released();
}

void PressGesture::setPressing(bool pressing)
{
    if (pressing == m_pressing)
        return;
    m_pressing = pressing;
    emit pressingChanged();
}

void PressGesture::setLongPress(bool longPress)
{
    if (longPress == m_longPress)
        return;
    m_longPress = longPress;
    emit longPressChanged();
}

} // namespace quendal
