/*
 * Measures race time from a movable origin and publishes it through a chain of timed refreshes.
 * Each refresh computes the seconds anew from the clock, so late timers do not add up to an error.
 * A new origin shows in elapsed() only with the next refresh, but in seconds() at once.
 */
#include "app/race/session/RaceRoundClock.h"

#include <utility>

#include "core/race/RaceRoundTimes.h"

namespace quendal {

namespace Times = RaceRoundTimes;

RaceRoundClock::RaceRoundClock(std::shared_ptr<const Clock> clock, RaceRoundTasks &tasks,
                               std::function<bool()> resultShown, QObject *parent)
    : QObject(parent),
      m_clock(std::move(clock)),
      m_tasks(tasks),
      m_resultShown(std::move(resultShown)),
      m_startedAt(m_clock->now())
{
}

double RaceRoundClock::seconds() const { return m_clock->now().secondsSince(m_startedAt); }

void RaceRoundClock::run()
{
    const RaceRoundTasks::Task task = m_tasks.add();
    // The function refers to itself weakly, and only the pending wait holds it. A strong reference
    // would be a cycle that keeps it alive for good; this way it is freed when the chain ends.
    auto refresh = std::make_shared<std::function<void()>>();
    *refresh = [this, task, weakRefresh = std::weak_ptr<std::function<void()>>(refresh)] {
        // Checked before the update, so the last seconds shown stay in place under the results.
        if (m_resultShown())
            return;
        setElapsed(seconds());
        if (const auto again = weakRefresh.lock())
            m_tasks.wait(task, Times::kClockRefresh, [again] { (*again)(); });
    };
    (*refresh)();
}

void RaceRoundClock::setStartedAt(Instant value)
{
    if (m_startedAt == value)
        return;
    m_startedAt = value;
    emit startedAtChanged();
}

void RaceRoundClock::setElapsed(double value)
{
    if (m_elapsed == value)
        return;
    m_elapsed = value;
    emit elapsedChanged();
}

} // namespace quendal
