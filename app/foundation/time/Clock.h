#pragma once
// The one way the application reads time. Stores, sessions and the log take a Clock so that
// tests run in virtual time (see VirtualTime).
#include <chrono>

#include <QDateTime>
#include <QTimeZone>

#include "core/time/Calendar.h"
#include "core/time/Instant.h"

namespace quendal {

class Clock {
public:
    virtual ~Clock() = default;

    // Wall time: the current moment. May jump (the user sets the clock).
    virtual Instant now() const = 0;
    // Monotonic time since an arbitrary origin; never goes back. For durations and timeouts.
    virtual std::chrono::nanoseconds monotonic() const = 0;
    // The device's time zone at this moment (it may change while the process runs).
    virtual QTimeZone timeZone() const = 0;

    // now() as a date-time in timeZone().
    QDateTime nowDateTime() const;
    // The user's current calendar: Gregorian in timeZone().
    Calendar calendar() const;
    double monotonicSeconds() const { return std::chrono::duration<double>(monotonic()).count(); }

    // The process-wide real clock.
    static const Clock &system();
};

// The real clock: the system's wall time, steady clock and time zone.
class SystemClock final : public Clock {
public:
    Instant now() const override;
    std::chrono::nanoseconds monotonic() const override;
    QTimeZone timeZone() const override;
};

// Conversions between the stored moment and Qt's date-time (millisecond precision).
QDateTime toDateTime(Instant t, const QTimeZone &zone);
Instant toInstant(const QDateTime &dt);

} // namespace quendal
