#include "app/speech/turn/LessonTask.h"

#include <utility>

namespace quendal {

void LessonTask::cancel()
{
    m_cancelled = true;
    m_sleep.cancel();
    if (Next next = std::exchange(m_next, nullptr))
        next();
}

void LessonTask::sleep(const std::shared_ptr<LessonTask> &task, Scheduler &scheduler, Scheduler::Duration delay, Next next)
{
    if (task->m_cancelled) {
        next();
        return;
    }
    task->m_next = std::move(next);
    // The pending job keeps the task alive while it sleeps; the task holds the job's handle
    // only weakly, so nothing holds itself.
    task->m_sleep = scheduler.after(delay, [task] {
        if (Next woken = std::exchange(task->m_next, nullptr))
            woken();
    });
}

void LessonTask::sleepThen(const std::shared_ptr<LessonTask> &task, Scheduler &scheduler, Scheduler::Duration delay,
                           Next next)
{
    sleep(task, scheduler, delay, [weak = std::weak_ptr(task), next = std::move(next)] {
        const std::shared_ptr<LessonTask> alive = weak.lock();
        if (alive && !alive->isCancelled())
            next();
    });
}

} // namespace quendal
