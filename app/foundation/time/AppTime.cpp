#include "app/foundation/time/AppTime.h"

#include <QCoreApplication>

#include "app/foundation/time/VirtualTime.h"

namespace quendal::AppTime {
namespace {

std::shared_ptr<VirtualTime> &installed()
{
    static std::shared_ptr<VirtualTime> time;
    return time;
}

Scheduler &realScheduler()
{
    // Owned by the application object so its timers die on the thread that made them.
    static auto *scheduler = new TimerScheduler(QCoreApplication::instance());
    return *scheduler;
}

} // namespace

const Clock &clock()
{
    if (auto &t = installed())
        return *t;
    return Clock::system();
}

std::shared_ptr<const Clock> sharedClock()
{
    if (auto &t = installed())
        return t;
    return std::shared_ptr<const Clock>(std::shared_ptr<const Clock>(), &Clock::system());
}

Scheduler &scheduler()
{
    if (auto &t = installed())
        return *t;
    return realScheduler();
}

void install(std::shared_ptr<VirtualTime> time) { installed() = std::move(time); }

} // namespace quendal::AppTime
