#pragma once
// A scene's frame clock: while running it calls its tick at the given rate on a scheduler, on
// the ideal times k / rate (rounded to milliseconds) from the start, so 60 frames per second
// are 60 ticks a second, also in virtual time. UI thread.
#include <functional>

#include "app/foundation/time/Scheduler.h"

namespace quendal {

class FrameLoop {
public:
    using Tick = std::function<void()>;

    FrameLoop(Scheduler &scheduler, Tick tick);

    void setRunning(bool running);
    bool isRunning() const { return m_running; }
    void setFramesPerSecond(int framesPerSecond);
    int framesPerSecond() const { return m_framesPerSecond; }

private:
    Scheduler &m_scheduler;
    Tick m_tick;
    bool m_running = false;
    int m_framesPerSecond = 60;
    long long m_frame = 0; // frames since the start
    ScheduledJob m_job;

    void restart();
    void scheduleNext();
    long long dueMs(long long frame) const;
};

} // namespace quendal
