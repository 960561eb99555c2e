/*
 * Runs a countdown in scheduler ticks and emits triggered when it completes or a short touch ends.
 * Changes to the arming, the setting or the reader go through reevaluate, which updates m_running
 * and restarts the countdown; setActive starts or stops it without touching m_running. Between
 * classBegin and componentComplete no countdown starts on a property change, so QML can set its
 * initial values in any order. An object made in C++ counts as complete from the start.
 */
#include "app/ui/AutoAdvanceController.h"

#include <algorithm>
#include <cmath>

namespace quendal {

AutoAdvanceController::AutoAdvanceController(QObject *parent)
    : AutoAdvanceController(SystemScreenReader::shared(), parent)
{
}

AutoAdvanceController::AutoAdvanceController(ScreenReader *reader, QObject *parent)
    : QObject(parent)
{
    setScreenReader(reader);
}

AutoAdvanceController::~AutoAdvanceController() = default;

void AutoAdvanceController::setTime(const Clock *clock, Scheduler *scheduler)
{
    // The old job ends before the swap, and a restarted countdown takes its first reading from the
    // new clock, as readings of two clocks cannot be subtracted.
    m_ticking.cancel();
    m_clock = clock ? clock : &AppTime::clock();
    m_scheduler = scheduler ? scheduler : &AppTime::scheduler();
    restartCountdown();
}

void AutoAdvanceController::setScreenReader(ScreenReader *reader)
{
    if (reader == m_reader)
        return;
    disconnect(m_readerConnection);
    m_reader = reader;
    if (reader)
        m_readerConnection = connect(reader, &ScreenReader::activeChanged, this, &AutoAdvanceController::reevaluate);
    emit screenReaderChanged();
    reevaluate();
}

void AutoAdvanceController::setArmed(bool armed)
{
    if (armed == m_armed)
        return;
    m_armed = armed;
    emit armedChanged();
    reevaluate();
}

void AutoAdvanceController::setDuration(double seconds)
{
    // Progress is a fraction, so a new length changes only the steps still to come: half done,
    // going from 1 s to 2 s leaves 1 s.
    if (seconds == m_duration)
        return;
    m_duration = seconds;
    emit durationChanged();
}

void AutoAdvanceController::setAutoAdvance(bool on)
{
    if (on == m_autoAdvance)
        return;
    m_autoAdvance = on;
    emit autoAdvanceChanged();
    reevaluate();
}

void AutoAdvanceController::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
    if (!m_complete)
        return;
    if (active) {
        restartCountdown();
    } else {
        m_ticking.cancel();
        setProgress(0);
    }
}

bool AutoAdvanceController::computeRunning() const
{
    const bool readerActive = m_reader && m_reader->isActive();
    return m_armed && m_autoAdvance && !readerActive;
}

void AutoAdvanceController::reevaluate()
{
    const bool running = computeRunning();
    if (running == m_running)
        return;
    // Taken before m_running changes, because paused() is derived from it.
    const bool wasPaused = paused();
    m_running = running;
    emit runningChanged();
    if (paused() != wasPaused)
        emit pausedChanged();
    // A change of `running` cancels the countdown in progress and starts the next one from zero.
    if (m_complete)
        restartCountdown();
}

void AutoAdvanceController::restartCountdown()
{
    m_ticking.cancel();
    // Clearing the flag is what allows the next countdown to fire.
    setFired(false);
    setProgress(0);
    if (!m_running || !m_active || !m_complete)
        return;
    // Progress is measured from clock readings, so a late tick takes a larger step instead of
    // lengthening the countdown.
    m_lastTick = now();
    m_ticking = m_scheduler->every(std::chrono::milliseconds(static_cast<int>(kTickSeconds * 1000)), [this] { tick(); });
}

void AutoAdvanceController::tick()
{
    const double t = now();
    if (!m_holding) {
        // A non-positive or broken duration would make the step infinite or NaN and the countdown
        // would never end: treat it as already over.
        const bool usable = std::isfinite(m_duration) && m_duration > 0;
        // With a duration of 2 s, a tick 0.016 s after the last one adds 0.008.
        const double step = usable ? (t - m_lastTick) / m_duration : 1.0;
        setProgress(std::min(m_progress + step, 1.0));
    }
    // Moves on while held too, so the held time is not added in one jump on release.
    m_lastTick = t;
    if (m_progress >= 1.0) {
        // Cancelled before firing: a handler of triggered may start a new countdown, which a later
        // cancel would stop.
        m_ticking.cancel();
        fire();
    }
}

void AutoAdvanceController::fire()
{
    // Evaluated afresh: a change that has not reached us yet still counts.
    if (computeRunning()) {
        // A tap does not stop the ticks, so a countdown that completes after it ends up here and
        // is dropped.
        if (m_fired)
            return;
        setFired(true);
    }
    emit triggered();
}

void AutoAdvanceController::touchBegan()
{
    if (m_touchStart)
        return;
    m_touchStart = now();
    setHolding(true);
}

void AutoAdvanceController::touchEnded()
{
    // Without a recorded start the time is 0 and counts as a tap. A touch of 0.2 s fires, one of
    // exactly 0.25 s does not.
    const double elapsed = m_touchStart ? now() - *m_touchStart : 0.0;
    m_touchStart.reset();
    // Released before firing, so handlers of triggered no longer see the button as held.
    setHolding(false);
    if (elapsed < kTapSeconds)
        fire();
}

void AutoAdvanceController::touchCancelled()
{
    m_touchStart.reset();
    setHolding(false);
}

void AutoAdvanceController::classBegin()
{
    m_complete = false;
}

void AutoAdvanceController::componentComplete()
{
    // Set first, because restartCountdown starts nothing while this is false.
    m_complete = true;
    const bool running = computeRunning();
    if (running != m_running) {
        m_running = running;
        emit runningChanged();
    }
    restartCountdown();
}

void AutoAdvanceController::setProgress(double progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    emit progressChanged();
}

void AutoAdvanceController::setHolding(bool holding)
{
    if (holding == m_holding)
        return;
    const bool wasPaused = paused();
    m_holding = holding;
    emit holdingChanged();
    if (paused() != wasPaused)
        emit pausedChanged();
}

void AutoAdvanceController::setFired(bool fired)
{
    if (fired == m_fired)
        return;
    m_fired = fired;
    emit firedChanged();
}

} // namespace quendal
