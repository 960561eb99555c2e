#pragma once
// A timeout that fires when a transfer has been silent too long: every sign of life restarts it.
#include <chrono>
#include <functional>
#include <memory>

#include "app/foundation/time/Scheduler.h"

namespace quendal {

class IdleTimeout {
public:
    IdleTimeout(std::shared_ptr<Scheduler> scheduler, Scheduler::Duration limit, std::function<void()> expired)
        : m_scheduler(std::move(scheduler)), m_limit(limit), m_expired(std::move(expired))
    {
    }

    // (Re)starts the wait; `expired` runs once the limit passes without another restart.
    void restart() { m_job = m_scheduler->after(m_limit, m_expired); }
    void stop() { m_job.cancel(); }

private:
    std::shared_ptr<Scheduler> m_scheduler;
    Scheduler::Duration m_limit;
    std::function<void()> m_expired;
    ScheduledJob m_job;
};

// The scheduler given, or the app's user-interface scheduler.
std::shared_ptr<Scheduler> schedulerOrDefault(std::shared_ptr<Scheduler> scheduler);

} // namespace quendal
