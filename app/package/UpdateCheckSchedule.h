#pragma once
// When the installed package is checked for an update: at most once an hour unless the learner
// asks, and whether the running check was asked for (it then tries again a model preparation
// that was given up at its deadline).
#include <chrono>
#include <functional>
#include <memory>

#include "app/foundation/time/Clock.h"
#include "core/time/Instant.h"

namespace quendal {

class UpdateCheckSchedule {
public:
    static constexpr std::chrono::seconds kInterval{3600};

    // Reads the time from `clock`. `changed` runs after the last check's time took a new value.
    UpdateCheckSchedule(std::shared_ptr<const Clock> clock, std::function<void()> changed);

    // The time of the last check; the distant past before the first.
    Instant last() const { return m_last; }
    void setLast(Instant value);

    // Starts a check when it is due (`force`, or more than kInterval after the last one):
    // records its time and whether it was forced. False, and nothing recorded, when not due.
    bool begin(bool force);
    // The running check has ended.
    void end() { m_forced = false; }
    // The running check was asked for.
    bool forced() const { return m_forced; }

private:
    std::shared_ptr<const Clock> m_clock;
    std::function<void()> m_changed;
    Instant m_last = Instant::fromReferenceSeconds(-63114076800.0);
    bool m_forced = false;
};

} // namespace quendal
