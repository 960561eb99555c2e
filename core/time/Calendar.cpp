/*
 * Does calendar arithmetic by loading an instant into a fresh ICU Gregorian calendar in the stored
 * zone, reading or changing its fields there, and converting the result back. Instants cross into
 * ICU as Unix milliseconds. No calendar outlives its call, so calls share nothing but the zone,
 * which copies of a Calendar hold jointly.
 */
#include "core/time/Calendar.h"

#include <cstdio>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

namespace quendal {
namespace {

std::unique_ptr<icu::GregorianCalendar> makeCalendar(const icu::TimeZone &zone, Instant t)
{
    UErrorCode status = U_ZERO_ERROR;
    auto cal = std::make_unique<icu::GregorianCalendar>(zone, status);
    cal->setTime(t.unixMilliseconds(), status);
    return cal;
}

Instant instantOf(icu::Calendar &cal)
{
    UErrorCode status = U_ZERO_ERROR;
    return Instant::fromUnixMilliseconds(cal.getTime(status));
}

} // namespace

std::string CivilDate::key() const
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

Calendar::Calendar(std::string_view timeZoneId)
    : m_zoneId(timeZoneId)
{
    const auto id = icu::UnicodeString::fromUTF8(icu::StringPiece(timeZoneId.data(), static_cast<int32_t>(timeZoneId.size())));
    m_zone.reset(icu::TimeZone::createTimeZone(id));
}

Calendar Calendar::utc() { return Calendar("UTC"); }

Instant Calendar::startOfDay(Instant t) const
{
    auto cal = makeCalendar(*m_zone, t);
    UErrorCode status = U_ZERO_ERROR;
    const int y = cal->get(UCAL_YEAR, status), m = cal->get(UCAL_MONTH, status), d = cal->get(UCAL_DATE, status);
    // Empties the time fields too: set() leaves milliseconds alone, so they would otherwise carry
    // over into midnight.
    cal->clear();
    cal->set(y, m, d, 0, 0, 0);
    return instantOf(*cal);
}

Instant Calendar::startOfDay(CivilDate date) const
{
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar cal(*m_zone, status);
    cal.clear();
    // ICU counts months from 0, so March (3) goes in as 2.
    cal.set(date.year, date.month - 1, date.day, 0, 0, 0);
    return instantOf(cal);
}

Instant Calendar::addDays(Instant t, int days) const
{
    auto cal = makeCalendar(*m_zone, t);
    UErrorCode status = U_ZERO_ERROR;
    // Adding to the date field keeps the wall time, where adding 86400 seconds per day would shift
    // it across a clock change.
    cal->add(UCAL_DATE, days, status);
    return instantOf(*cal);
}

CivilDate Calendar::date(Instant t) const
{
    auto cal = makeCalendar(*m_zone, t);
    UErrorCode status = U_ZERO_ERROR;
    return CivilDate{cal->get(UCAL_EXTENDED_YEAR, status), cal->get(UCAL_MONTH, status) + 1, cal->get(UCAL_DATE, status)};
}

int Calendar::daysBetween(Instant a, Instant b) const
{
    // Julian day numbers of the local dates differ by whole days whatever the zone does.
    auto ca = makeCalendar(*m_zone, a);
    auto cb = makeCalendar(*m_zone, b);
    UErrorCode status = U_ZERO_ERROR;
    // From 23:59 to 00:01 the next day counts as 1, though only two minutes pass.
    return cb->get(UCAL_JULIAN_DAY, status) - ca->get(UCAL_JULIAN_DAY, status);
}

int Calendar::utcOffsetSeconds(Instant t) const
{
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    // The false says that the time passed is UTC, not local wall time.
    m_zone->getOffset(t.unixMilliseconds(), false, raw, dst, status);
    return (raw + dst) / 1000;
}

} // namespace quendal
