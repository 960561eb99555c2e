#pragma once
// One asynchronous job of a lesson screen (a say-then-listen job, a delayed listen, a wait for a
// played word), cancelled cooperatively: the job looks at isCancelled() after each wait and
// ends. A sleep that cancel() interrupts is not an error: its continuation runs at once, so a
// cancelled job reaches its next test without waiting. A sleep keeps its task alive until it
// wakes; continuations hold the task weakly, since a sleeping task holds its continuation.
// UI thread only.
#include <functional>
#include <memory>

#include "app/foundation/time/Scheduler.h"

namespace quendal {

class LessonTask {
public:
    using Next = std::function<void()>;

    static std::shared_ptr<LessonTask> make() { return std::make_shared<LessonTask>(); }

    bool isCancelled() const { return m_cancelled; }
    // Marks the task cancelled and runs the continuation of a sleep in progress now.
    void cancel();
    // Runs `next` after `delay` on the scheduler, or at once when the task is (or becomes)
    // cancelled. One sleep at a time; the task must be held by a shared pointer.
    static void sleep(const std::shared_ptr<LessonTask> &task, Scheduler &scheduler, Scheduler::Duration delay, Next next);
    // Runs `next` after `delay` unless the task is cancelled (or gone) by then: a step of a flow
    // that was stopped never runs.
    static void sleepThen(const std::shared_ptr<LessonTask> &task, Scheduler &scheduler, Scheduler::Duration delay,
                          Next next);

private:
    bool m_cancelled = false;
    ScheduledJob m_sleep;
    Next m_next;
};

} // namespace quendal
