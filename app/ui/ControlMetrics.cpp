/*
 * Computes the fill width of a progress bar and turns numbers into text, either as a percentage in
 * the locale's form or as plain digits.
 */
#include "app/ui/ControlMetrics.h"

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace quendal {

double progressFillWidth(double width, double height, double value)
{
    // Written as negations so that NaN, which fails every comparison, also gives 0.
    if (!(value > 0) || !(width > 0))
        return 0;
    const double clamped = std::min(value, 1.0);
    // Never narrower than the bar is high: width 200, height 8 and value 0.01 give 8, not 2.
    return std::max(width * clamped, std::max(height, 0.0));
}

QString percentText(double value, const QLocale &locale)
{
    if (!std::isfinite(value))
        return QString();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.name().toUtf8().constData());
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createPercentInstance(icuLocale, status));
    // Without a usable ICU format, 0.42 still becomes "42%".
    if (U_FAILURE(status) || !format)
        return QString::number(std::lround(value * 100)) + QLatin1Char('%');
    format->setMaximumFractionDigits(0);
    icu::UnicodeString out;
    format->format(value, out);
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

QString plainNumber(qint64 value)
{
    return QString::number(value);
}

QString ControlMetrics::plainNumber(double value) const
{
    if (!std::isfinite(value))
        return QString();
    // Qualified, because the bare name would find this member and call itself.
    return quendal::plainNumber(static_cast<qint64>(std::llround(value)));
}

} // namespace quendal
