#pragma once
// The timed tasks of one race round. Every wait sleeps on the injected scheduler in a task kept
// here; cancelAll() ends them all, and a step whose task was cancelled by then never runs, so a
// stopped round is not touched by a late timer.
#include <functional>
#include <memory>
#include <vector>

#include "app/foundation/time/Scheduler.h"
#include "app/speech/turn/LessonTask.h"

namespace quendal {

class RaceRoundTasks {
public:
    using Task = std::shared_ptr<LessonTask>;
    using Step = std::function<void()>;

    explicit RaceRoundTasks(std::shared_ptr<Scheduler> scheduler);
    ~RaceRoundTasks();
    RaceRoundTasks(const RaceRoundTasks &) = delete;
    RaceRoundTasks &operator=(const RaceRoundTasks &) = delete;

    // A new task kept here.
    Task add();
    // `next` after `seconds` unless `task` is cancelled by then.
    void wait(const Task &task, double seconds, Step next);
    // `next` after `seconds` in a task of its own.
    void after(double seconds, Step next);
    // Cancels every task kept so far.
    void cancelAll();
    // Tasks kept and neither ended nor cancelled.
    int running() const;
    Scheduler &scheduler() const { return *m_scheduler; }

    // Whole milliseconds of the scheduler, none for a negative span.
    static Scheduler::Duration duration(double seconds);

private:
    std::shared_ptr<Scheduler> m_scheduler;
    std::vector<std::weak_ptr<LessonTask>> m_tasks;
};

} // namespace quendal
