#pragma once
// The process-wide clock and user-interface scheduler, for objects that views create and so
// cannot be handed them (QML controls). Stores and sessions still take their Clock/Scheduler.
#include <memory>

#include "app/foundation/time/Clock.h"
#include "app/foundation/time/Scheduler.h"

namespace quendal {

class VirtualTime;

namespace AppTime {

// The system clock unless replaced.
const Clock &clock();
// The same clock for an object that keeps it: a replaced clock is kept alive by its holders, the
// system clock lives as long as the process.
std::shared_ptr<const Clock> sharedClock();
// A timer scheduler on the user-interface thread unless replaced.
Scheduler &scheduler();
// Tests and previews: both from one virtual time. nullptr restores the real ones. UI thread only.
void install(std::shared_ptr<VirtualTime> time);

} // namespace AppTime
} // namespace quendal
