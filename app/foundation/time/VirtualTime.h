#pragma once
// A clock and a scheduler in virtual time, for tests and previews: time stands still until
// advance() moves it, and the jobs that fall due run in order, each seeing the clock at its
// own due time. Schedule and advance on one thread; the clock may be read from any thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <QMutex>

#include "app/foundation/time/Clock.h"
#include "app/foundation/time/Scheduler.h"

namespace quendal {

class VirtualTime final : public Clock, public Scheduler {
public:
    // Starts at the given wall time, in UTC, with the monotonic clock at zero.
    explicit VirtualTime(Instant start = Instant::fromUnixSeconds(1767225600.0)); // 2026-01-01 00:00 UTC
    ~VirtualTime() override;

    Instant now() const override;
    std::chrono::nanoseconds monotonic() const override;
    QTimeZone timeZone() const override;

    ScheduledJob after(Duration delay, Job job) override;
    ScheduledJob every(Duration interval, Job job) override;

    // Moves both clocks forward, running every job that falls due on the way (also jobs that
    // those jobs schedule), earliest first, equal due times in the order they were scheduled.
    void advance(Duration by);
    // Runs the jobs due now (those scheduled with no delay) without moving time.
    void runDue() { advance(Duration::zero()); }
    // Sets the wall clock (the user changed the time); monotonic time and jobs are untouched.
    void setWallTime(Instant t);
    void setTimeZone(const QTimeZone &zone);

    // Jobs still waiting (cancelled ones not counted).
    int pendingJobs() const;
    // Time until the next job falls due, or a negative duration when none waits.
    Duration untilNextJob() const;

private:
    struct Entry;
    ScheduledJob add(Duration delay, Duration interval, bool repeating, Job job);
    std::shared_ptr<Entry> nextDue(std::int64_t limitMs) const;

    std::atomic<std::int64_t> m_elapsedMs{0};
    std::atomic<double> m_wallOffsetSeconds{0.0};
    Instant m_start;
    mutable QMutex m_zoneMutex;
    QTimeZone m_zone;
    std::vector<std::shared_ptr<Entry>> m_entries;
    std::uint64_t m_nextSequence = 0;
};

} // namespace quendal
