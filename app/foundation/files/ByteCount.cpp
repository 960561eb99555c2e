/*
 * Turns a byte count into a short decimal size by dividing by 1000 until the value, rounded to its
 * unit's digits, stays below 1000.
 */
#include "app/foundation/files/ByteCount.h"

#include <cmath>

namespace quendal {

QString formatFileBytes(qint64 bytes)
{
    if (bytes <= 0)
        return QStringLiteral("0 bytes");
    if (bytes == 1)
        return QStringLiteral("1 byte");
    if (bytes < 1000)
        return QStringLiteral("%1 bytes").arg(bytes);

    struct Unit {
        const char *name;
        int digits;
    };
    static constexpr Unit kUnits[] = {{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}};
    constexpr int kLast = int(std::size(kUnits)) - 1;

    double value = double(bytes) / 1000.0;
    int unit = 0;
    // 12,345,678 bytes start as 12,346 KB, which is too large; the next pass has 12.345678 and
    // returns "12.3 MB".
    for (;;) {
        const double scale = std::pow(10.0, kUnits[unit].digits);
        const double rounded = std::round(value * scale) / scale;
        // 999,999 bytes round to 1,000 KB: that is 1 MB.
        if (rounded < 1000.0 || unit == kLast) {
            QString text = QString::number(rounded, 'f', kUnits[unit].digits);
            // Only fractions are trimmed: "1.50" becomes "1.5" and "2.00" becomes "2", but "500"
            // must not shrink to "5".
            if (text.contains(QLatin1Char('.'))) {
                while (text.endsWith(QLatin1Char('0')))
                    text.chop(1);
                if (text.endsWith(QLatin1Char('.')))
                    text.chop(1);
            }
            return text + QLatin1Char(' ') + QLatin1String(kUnits[unit].name);
        }
        value /= 1000.0;
        ++unit;
    }
}

} // namespace quendal
