/*
 * Words a day count; 1 alone is singular, so 0 gives "0 days".
 */
#include "app/learn/DayCount.h"

namespace quendal {

QString dayCount(int days)
{
    return days == 1 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(days);
}

} // namespace quendal
