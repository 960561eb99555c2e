/*
 * Keeps one cancellable flow and ties timed steps to it through the scheduler.
 */
#include "app/road/session/RoadFlows.h"

#include <chrono>
#include <cmath>

namespace quendal {

RoadFlows::Task RoadFlows::next()
{
    if (m_flow)
        m_flow->cancel();
    m_flow = LessonTask::make();
    return m_flow;
}

void RoadFlows::stop()
{
    if (m_flow) {
        m_flow->cancel();
        m_flow.reset();
    }
}

void RoadFlows::wait(const Task &task, double seconds, Step next)
{
    // Rounded to whole milliseconds: 0.0126 s becomes 13 ms.
    const auto delay = std::chrono::milliseconds(std::llround(seconds * 1000.0));
    LessonTask::sleepThen(task, *m_scheduler, delay, std::move(next));
}

} // namespace quendal
