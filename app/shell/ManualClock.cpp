/*
 * Virtual time shared by a clock and its tick sources. A source enters itself in the clock's list
 * when made and leaves it when destroyed, and advance() runs the due ticks of the listed sources.
 * Either side may go first: a dying clock detaches the sources that remain.
 */
#include "app/shell/ManualClock.h"

#include <algorithm>
#include <limits>

namespace quendal {

class ManualClock::Source final : public TickSource {
public:
    explicit Source(ManualClock *clock)
        : m_clock(clock)
    {
        m_clock->m_sources.push_back(this);
    }
    ~Source() override
    {
        if (m_clock)
            m_clock->m_sources.remove(this);
    }

    double now() const override { return m_clock ? m_clock->m_now : m_lastNow; }
    void start(double intervalSeconds, std::function<void()> tick) override
    {
        // The floor makes m_next grow after each tick; with an interval of 0, advance() would find
        // the same tick due for ever.
        m_interval = std::max(intervalSeconds, 1e-6);
        m_next = now() + m_interval;
        m_tick = std::move(tick);
    }
    void stop() override { m_tick = nullptr; }
    bool isTicking() const override { return static_cast<bool>(m_tick); }

    void detach()
    {
        // Keeps the clock's last time, so now() still answers after the clock has gone.
        m_lastNow = m_clock->m_now;
        m_clock = nullptr;
        m_tick = nullptr;
    }

    ManualClock *m_clock;
    double m_lastNow = 0;
    double m_interval = 0;
    double m_next = 0;
    std::function<void()> m_tick;
};

ManualClock::~ManualClock()
{
    for (Source *s : std::list<Source *>(m_sources))
        s->detach();
}

void ManualClock::advance(double seconds)
{
    const double end = m_now + std::max(seconds, 0.0);
    for (;;) {
        // The earliest due tick among all sources; a tick may start or stop others.
        Source *due = nullptr;
        double at = std::numeric_limits<double>::infinity();
        for (Source *s : m_sources) {
            // With intervals 0.5 and 0.75 started at 0, advance(1) ticks at 0.5, 0.75 and 1.0. On
            // a tie the source made first goes first, because the comparison is strict.
            if (s->m_tick && s->m_next <= end && s->m_next < at) {
                due = s;
                at = s->m_next;
            }
        }
        if (!due)
            break;
        m_now = at;
        // Set before the tick runs, so that a start() inside the tick has the last word on m_next.
        due->m_next = at + due->m_interval;
        // A copy, because the tick may stop or destroy its own source, and with it the function
        // being run.
        std::function<void()> tick = due->m_tick;
        tick();
    }
    m_now = end;
}

std::unique_ptr<TickSource> ManualClock::makeTickSource()
{
    return std::make_unique<Source>(this);
}

TickSourceFactory ManualClock::factory()
{
    return [this] { return makeTickSource(); };
}

} // namespace quendal
