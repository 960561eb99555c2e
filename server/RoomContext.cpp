/*
 * Reads the shared clock as whole milliseconds, wall time rounded to the nearest and monotonic
 * time cut toward zero.
 */
#include "server/RoomContext.h"

#include <cmath>

#include "app/foundation/time/Clock.h"

namespace quendal::server {

qint64 RoomContext::wallMs() const
{
    return qint64(std::llround(clock.now().unixMilliseconds()));
}

qint64 RoomContext::monoMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock.monotonic()).count();
}

} // namespace quendal::server
