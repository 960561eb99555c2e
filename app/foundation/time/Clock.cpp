/*
 * Supplies wall time, steady time and time zone from the system, and converts between Instant and
 * Qt's date-time. The derived readings go through the virtual methods, so a replaced clock governs
 * them too.
 */
#include "app/foundation/time/Clock.h"

#include <cmath>

namespace quendal {

QDateTime Clock::nowDateTime() const
{
    return toDateTime(now(), timeZone());
}

Calendar Clock::calendar() const
{
    return Calendar(timeZone().id().toStdString());
}

const Clock &Clock::system()
{
    static const SystemClock clock;
    return clock;
}

Instant SystemClock::now() const
{
    return Instant::fromUnixMilliseconds(static_cast<double>(QDateTime::currentMSecsSinceEpoch()));
}

std::chrono::nanoseconds SystemClock::monotonic() const
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

QTimeZone SystemClock::timeZone() const
{
    return QTimeZone::systemTimeZone();
}

QDateTime toDateTime(Instant t, const QTimeZone &zone)
{
    // Rounds to the nearest whole millisecond, so 1499.6 becomes 1500; the fraction is lost on the
    // way back.
    return QDateTime::fromMSecsSinceEpoch(std::llround(t.unixMilliseconds()), zone);
}

Instant toInstant(const QDateTime &dt)
{
    return Instant::fromUnixMilliseconds(static_cast<double>(dt.toMSecsSinceEpoch()));
}

} // namespace quendal
