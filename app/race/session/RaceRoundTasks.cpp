/*
 * Starts timed steps on the scheduler and remembers their tasks, so that a round can end them
 * together. The list holds weak pointers: it does not keep a task alive, and whoever calls add()
 * must hold on to the result.
 */
#include "app/race/session/RaceRoundTasks.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quendal {

RaceRoundTasks::RaceRoundTasks(std::shared_ptr<Scheduler> scheduler) : m_scheduler(std::move(scheduler)) {}

// Cancelling runs the pending steps at once; they find their task cancelled and end.
RaceRoundTasks::~RaceRoundTasks() { cancelAll(); }

Scheduler::Duration RaceRoundTasks::duration(double seconds)
{
    // Negative spans become 0 and the rest is rounded to the nearest millisecond: 0.25 s gives
    // 250, 0.0006 s gives 1.
    return Scheduler::Duration(std::llround(std::max(seconds, 0.0) * 1000.0));
}

RaceRoundTasks::Task RaceRoundTasks::add()
{
    std::erase_if(m_tasks, [](const auto &weak) { return weak.expired(); });
    Task task = LessonTask::make();
    m_tasks.push_back(task);
    return task;
}

void RaceRoundTasks::wait(const Task &task, double seconds, Step next)
{
    LessonTask::sleepThen(task, *m_scheduler, duration(seconds), std::move(next));
}

void RaceRoundTasks::after(double seconds, Step next) { wait(add(), seconds, std::move(next)); }

void RaceRoundTasks::cancelAll()
{
    // The list is emptied first, so a task added while the old ones are being cancelled goes into
    // the new list and does not disturb this loop. Such a task is not cancelled here.
    for (const auto &weak : std::exchange(m_tasks, {})) {
        if (const auto task = weak.lock())
            task->cancel();
    }
}

int RaceRoundTasks::running() const
{
    return static_cast<int>(std::count_if(m_tasks.begin(), m_tasks.end(), [](const auto &weak) {
        const auto task = weak.lock();
        return task && !task->isCancelled();
    }));
}

} // namespace quendal
