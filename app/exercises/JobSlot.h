#pragma once
// The one playback job of an exercise screen: starting a job cancels the one before, and going
// away cancels the last. Cancelling runs a sleeping job's continuation at once, so a
// continuation must look at its task before it touches its screen. UI thread only.
#include <memory>
#include <utility>

#include "app/speech/turn/LessonTask.h"

namespace quendal {

class JobSlot {
public:
    JobSlot() = default;
    JobSlot(const JobSlot &) = delete;
    JobSlot &operator=(const JobSlot &) = delete;
    ~JobSlot() { cancel(); }

    // Cancels the running job and keeps a new one in its place.
    std::shared_ptr<LessonTask> start()
    {
        cancel();
        m_task = LessonTask::make();
        return m_task;
    }
    // Cancels the running job; the slot is empty afterwards.
    void cancel()
    {
        if (const auto task = std::exchange(m_task, nullptr))
            task->cancel();
    }
    bool holds(const std::shared_ptr<LessonTask> &task) const { return task && m_task == task; }
    bool running() const { return static_cast<bool>(m_task); }

private:
    std::shared_ptr<LessonTask> m_task;
};

} // namespace quendal
