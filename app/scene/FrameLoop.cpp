/*
 * Drives the tick through one pending job at a time, each booking its successor.
 */
#include "app/scene/FrameLoop.h"

#include <algorithm>
#include <cmath>

namespace quendal {

FrameLoop::FrameLoop(Scheduler &scheduler, Tick tick) : m_scheduler(scheduler), m_tick(std::move(tick)) {}

void FrameLoop::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    restart();
}

void FrameLoop::setFramesPerSecond(int framesPerSecond)
{
    framesPerSecond = std::clamp(framesPerSecond, 1, 120);
    if (framesPerSecond == m_framesPerSecond)
        return;
    m_framesPerSecond = framesPerSecond;
    restart();
}

void FrameLoop::restart()
{
    m_job.cancel();
    m_frame = 0;
    if (m_running)
        scheduleNext();
}

long long FrameLoop::dueMs(long long frame) const
{
    return std::llround(double(frame) * 1000.0 / m_framesPerSecond);
}

void FrameLoop::scheduleNext()
{
    // Subtracting rounded due times stops rounding errors adding up: at 60 per second the delays
    // run 17, 16, 17 ms.
    const long long delay = dueMs(m_frame + 1) - dueMs(m_frame);
    m_job = m_scheduler.after(Scheduler::Duration(delay), [this] {
        ++m_frame;
        // Booked before the tick, so a tick that stops the loop cancels this job too.
        scheduleNext();
        m_tick();
    });
}

} // namespace quendal
