#include "app/words/WordsDates.h"

#include <QLocale>

namespace quendal::WordsDates {
namespace {

QString datePart(const QDateTime &at)
{
    const QLocale locale;
    // The month's short name keeps the date readable whichever way round a locale writes it.
    const QString pattern = locale.language() == QLocale::English ? QStringLiteral("MMM d, yyyy")
                                                                   : QStringLiteral("d MMM yyyy");
    return locale.toString(at.date(), pattern);
}

} // namespace

QString abbreviatedDate(Instant instant, const Clock &clock) { return datePart(toDateTime(instant, clock.timeZone())); }

QString abbreviatedDateTime(Instant instant, const Clock &clock)
{
    const QDateTime at = toDateTime(instant, clock.timeZone());
    return datePart(at) + QStringLiteral(", ") + QLocale().toString(at.time(), QLocale::ShortFormat);
}

} // namespace quendal::WordsDates
