#pragma once
// The road's flows, at most one running: each step that starts one cancels the previous first.
// Every wait is a job on the scheduler that belongs to its flow; a cancelled flow's waits end at
// once and the steps after them do nothing.
#include <functional>
#include <memory>

#include "app/foundation/time/Scheduler.h"
#include "app/speech/turn/LessonTask.h"

namespace quendal {

class RoadFlows {
public:
    using Task = std::shared_ptr<LessonTask>;
    using Step = std::function<void()>;

    explicit RoadFlows(std::shared_ptr<Scheduler> scheduler) : m_scheduler(std::move(scheduler)) {}
    ~RoadFlows() { stop(); }
    RoadFlows(const RoadFlows &) = delete;
    RoadFlows &operator=(const RoadFlows &) = delete;

    // Cancels the running flow and makes the next one.
    Task next();
    // Cancels the running flow; none runs after.
    void stop();
    bool running() const { return m_flow && !m_flow->isCancelled(); }
    // `next` after `seconds` unless `task` is cancelled by then.
    void wait(const Task &task, double seconds, Step next);

private:
    std::shared_ptr<Scheduler> m_scheduler;
    Task m_flow;
};

} // namespace quendal
