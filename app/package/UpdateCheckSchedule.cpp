/*
 * Decides whether an update check may start now and notes when it did, notifying only when the
 * noted time changes.
 */
#include "app/package/UpdateCheckSchedule.h"

#include <utility>

namespace quendal {

UpdateCheckSchedule::UpdateCheckSchedule(std::shared_ptr<const Clock> clock, std::function<void()> changed)
    : m_clock(std::move(clock)), m_changed(std::move(changed))
{
}

void UpdateCheckSchedule::setLast(Instant value)
{
    if (m_last == value)
        return;
    m_last = value;
    m_changed();
}

bool UpdateCheckSchedule::begin(bool force)
{
    const Instant now = m_clock->now();
    // Exactly 3600 s after the last check is still too early; 3601 s is due.
    if (!force && now.secondsSince(m_last) <= double(kInterval.count()))
        return false;
    setLast(now);
    m_forced = force;
    return true;
}

} // namespace quendal
