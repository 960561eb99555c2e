#pragma once
// Virtual time for tests: time stands still until advance() moves it, firing every due tick in order.

#include <list>
#include <memory>

#include "app/shell/TickSource.h"

namespace quendal {

class ManualClock {
public:
    ManualClock() = default;
    ~ManualClock();
    ManualClock(const ManualClock &) = delete;
    ManualClock &operator=(const ManualClock &) = delete;

    double now() const { return m_now; }
    // Moves time forward by `seconds`, running each tick at its own moment.
    void advance(double seconds);
    // A tick source on this clock; it may outlive the clock (it then never ticks again).
    std::unique_ptr<TickSource> makeTickSource();
    // A factory for setTickSourceFactory().
    TickSourceFactory factory();

private:
    class Source;
    friend class Source;
    double m_now = 0;
    std::list<Source *> m_sources;
};

} // namespace quendal
