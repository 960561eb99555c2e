#pragma once
// The time a countdown runs on: a monotonic "now" and one repeating tick. Views own one each, so tests
// can swap in virtual time (ManualClock) and a later app-wide scheduler can back it.
#include <functional>
#include <memory>

namespace quendal {

class TickSource {
public:
    virtual ~TickSource() = default;
    // Monotonic seconds; only differences matter.
    virtual double now() const = 0;
    // Calls `tick` every `intervalSeconds` until stop(); starting again replaces the previous tick.
    virtual void start(double intervalSeconds, std::function<void()> tick) = 0;
    virtual void stop() = 0;
    virtual bool isTicking() const = 0;
};

using TickSourceFactory = std::function<std::unique_ptr<TickSource>()>;

// A new tick source from the process-wide factory (the system clock unless replaced).
std::unique_ptr<TickSource> makeTickSource();
// Replaces the factory; an empty function restores the system clock. UI thread only.
void setTickSourceFactory(TickSourceFactory factory);

// The real one: a steady clock and a precise Qt timer on the calling thread.
std::unique_ptr<TickSource> makeSystemTickSource();

} // namespace quendal
