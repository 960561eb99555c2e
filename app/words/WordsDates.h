#pragma once
// Dates as the Words screens show them, in the clock's time zone and the current locale:
// abbreviated ("Dec 12, 2026"), with the short time after it ("Dec 12, 2026, 8:04 PM").
#include <QString>

#include "app/foundation/time/Clock.h"
#include "core/time/Instant.h"

namespace quendal::WordsDates {

QString abbreviatedDate(Instant instant, const Clock &clock);
QString abbreviatedDateTime(Instant instant, const Clock &clock);

} // namespace quendal::WordsDates
