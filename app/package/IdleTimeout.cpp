#include "app/package/IdleTimeout.h"

#include "app/foundation/time/AppTime.h"

namespace quendal {

std::shared_ptr<Scheduler> schedulerOrDefault(std::shared_ptr<Scheduler> scheduler)
{
    if (scheduler)
        return scheduler;
    return std::shared_ptr<Scheduler>(std::shared_ptr<Scheduler>(), &AppTime::scheduler());
}

} // namespace quendal
