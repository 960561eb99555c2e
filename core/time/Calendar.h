#pragma once
// The user's calendar, handed to the core by the caller (the core never reads the clock).
// Gregorian, in one time zone; day arithmetic follows the local wall clock across
// daylight-saving changes.
#include <memory>
#include <string>
#include <string_view>

#include "core/time/Instant.h"

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class TimeZone;
U_NAMESPACE_END

namespace quendal {

struct CivilDate {
    int year = 2001;
    int month = 1;
    int day = 1;
    // "%04d-%02d-%02d", the name of a day of activity.
    std::string key() const;
    auto operator<=>(const CivilDate &) const = default;
};

class Calendar {
public:
    // An unknown zone id falls back to UTC (ICU's behaviour), never fails.
    explicit Calendar(std::string_view timeZoneId);
    static Calendar utc();

    const std::string &timeZoneId() const { return m_zoneId; }

    // Local midnight of the day that contains the instant.
    Instant startOfDay(Instant t) const;
    // Local midnight of a calendar date.
    Instant startOfDay(CivilDate d) const;
    // The same local wall time N calendar days later (or earlier).
    Instant addDays(Instant t, int days) const;
    // Year, month and day of the instant in this zone.
    CivilDate date(Instant t) const;
    // Whole calendar days from the day of a to the day of b (negative when b is earlier).
    int daysBetween(Instant a, Instant b) const;
    // Offset from UTC at the instant, in seconds (daylight saving included).
    int utcOffsetSeconds(Instant t) const;

private:
    std::string m_zoneId;
    std::shared_ptr<const icu::TimeZone> m_zone;
};

} // namespace quendal
