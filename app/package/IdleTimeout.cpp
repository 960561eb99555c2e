#include "app/package/IdleTimeout.h"

#include "app/foundation/time/AppTime.h"

namespace quendal {
namespace {

// The app's scheduler of the moment, asked anew for every job: the process-wide downloader
// outlives any virtual time a test or preview installs and later drops.
class CurrentAppScheduler final : public Scheduler {
public:
    ScheduledJob after(Duration delay, Job job) override { return AppTime::scheduler().after(delay, std::move(job)); }
    ScheduledJob every(Duration interval, Job job) override
    {
        return AppTime::scheduler().every(interval, std::move(job));
    }
};

} // namespace

std::shared_ptr<Scheduler> schedulerOrDefault(std::shared_ptr<Scheduler> scheduler)
{
    if (scheduler)
        return scheduler;
    static const auto current = std::make_shared<CurrentAppScheduler>();
    return current;
}

} // namespace quendal
