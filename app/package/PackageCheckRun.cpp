/*
 * Shares one check among its callers, with the list of waiters doubling as the running flag.
 */
#include "app/package/PackageCheckRun.h"

#include <utility>

namespace quendal {

PackageCheckRun::PackageCheckRun(std::function<void(Done)> check, std::function<void()> runningChanged)
    : m_check(std::move(check)), m_runningChanged(std::move(runningChanged))
{
}

void PackageCheckRun::join(Done done)
{
    // Read before the push, which itself makes running() true.
    const bool joined = running();
    m_waiters.push_back(done ? std::move(done) : Done([] {}));
    if (joined)
        return; // the running check ends for this caller too
    m_runningChanged();
    const std::weak_ptr<bool> alive = m_alive;
    m_check([this, alive] {
        if (!alive.expired())
            end();
    });
}

void PackageCheckRun::end()
{
    // Taken out before the calls, so a waiter that calls join() again starts a new check.
    std::vector<Done> waiters = std::move(m_waiters);
    m_waiters.clear();
    m_runningChanged();
    for (Done &waiter : waiters)
        waiter();
}

} // namespace quendal
