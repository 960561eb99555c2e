/*
 * Keeps a clock that stands still between calls and a list of jobs with due times in elapsed
 * milliseconds. after() and every() both go through add(), which stamps an entry with its due time
 * and a sequence number. advance() asks nextDue() for the earliest active entry, moves the clock
 * to its due time and runs it, until nothing up to the target is left. Cancelling clears a flag on
 * the entry; the sweep after a job has run removes it from the list.
 */
#include "app/foundation/time/VirtualTime.h"

#include <algorithm>

namespace quendal {

struct VirtualTime::Entry final : detail::JobControl {
    std::int64_t dueMs = 0;
    std::int64_t intervalMs = 0;
    std::uint64_t sequence = 0;
    bool repeating = false;
    bool active = true;
    Job job;

    void cancel() override { active = false; }
    bool isActive() const override { return active; }
};

VirtualTime::VirtualTime(Instant start) : m_start(start), m_zone(QTimeZone::utc()) {}

VirtualTime::~VirtualTime() = default;

Instant VirtualTime::now() const
{
    return m_start.plusSeconds(static_cast<double>(m_elapsedMs.load()) / 1000.0 + m_wallOffsetSeconds.load());
}

std::chrono::nanoseconds VirtualTime::monotonic() const
{
    return std::chrono::milliseconds(m_elapsedMs.load());
}

QTimeZone VirtualTime::timeZone() const
{
    QMutexLocker lock(&m_zoneMutex);
    return m_zone;
}

void VirtualTime::setTimeZone(const QTimeZone &zone)
{
    QMutexLocker lock(&m_zoneMutex);
    m_zone = zone;
}

void VirtualTime::setWallTime(Instant t)
{
    // Stores the difference to the running clock, so time goes on from t. With 10 s elapsed and t
    // 60 s after the start the offset is 50, and now() adds 10 + 50.
    m_wallOffsetSeconds = t.secondsSince(m_start) - static_cast<double>(m_elapsedMs.load()) / 1000.0;
}

ScheduledJob VirtualTime::after(Duration delay, Job job)
{
    return add(std::max(delay, Duration::zero()), Duration::zero(), false, std::move(job));
}

ScheduledJob VirtualTime::every(Duration interval, Job job)
{
    // With a step of zero the entry would stay due at the same moment and the loop in advance()
    // would not end.
    const Duration step = std::max(interval, Duration(1));
    return add(step, step, true, std::move(job));
}

ScheduledJob VirtualTime::add(Duration delay, Duration interval, bool repeating, Job job)
{
    auto entry = std::make_shared<Entry>();
    entry->dueMs = m_elapsedMs.load() + delay.count();
    entry->intervalMs = interval.count();
    entry->sequence = m_nextSequence++;
    entry->repeating = repeating;
    entry->job = std::move(job);
    m_entries.push_back(entry);
    return ScheduledJob(entry);
}

std::shared_ptr<VirtualTime::Entry> VirtualTime::nextDue(std::int64_t limitMs) const
{
    std::shared_ptr<Entry> best;
    for (const auto &e : m_entries) {
        if (!e->active || e->dueMs > limitMs)
            continue;
        if (!best || e->dueMs < best->dueMs || (e->dueMs == best->dueMs && e->sequence < best->sequence))
            best = e;
    }
    return best;
}

void VirtualTime::advance(Duration by)
{
    const std::int64_t target = m_elapsedMs.load() + std::max(by, Duration::zero()).count();
    while (const auto entry = nextDue(target)) {
        m_elapsedMs = std::max(m_elapsedMs.load(), entry->dueMs);
        if (entry->repeating) {
            // Rescheduled before it runs, so the job can cancel its own repetition. The fresh
            // sequence number puts it behind jobs already waiting for the same moment.
            entry->dueMs += entry->intervalMs;
            entry->sequence = m_nextSequence++;
        } else {
            entry->active = false;
        }
        entry->job();
        std::erase_if(m_entries, [](const auto &e) { return !e->active; });
    }
    m_elapsedMs = target;
}

int VirtualTime::pendingJobs() const
{
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), [](const auto &e) { return e->active; }));
}

VirtualTime::Duration VirtualTime::untilNextJob() const
{
    const auto entry = nextDue(INT64_MAX);
    if (!entry)
        return Duration(-1);
    return Duration(entry->dueMs - m_elapsedMs.load());
}

} // namespace quendal
