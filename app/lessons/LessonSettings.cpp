/*
 * Reads two learner settings from the app's store and turns whatever is stored into a usable
 * value. The stored variant is first parsed strictly by type, giving nothing when it does not fit,
 * and the public functions then fill in the default.
 */
#include "app/lessons/LessonSettings.h"

#include <cmath>
#include <optional>

#include <QVariant>

#include "app/foundation/settings/AppSettings.h"

namespace quendal::LessonSettings {

namespace {

// Only a real Boolean or the exact lower-case text counts, so a stored 0 or "False" gives nothing
// and hands-free listening stays on.
std::optional<bool> storedBool(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
    }
    return std::nullopt;
}

std::optional<double> storedNumber(const QVariant &value)
{
    bool ok = false;
    double number = 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        number = value.toDouble(&ok);
        break;
    case QMetaType::QString:
        // Text such as " 0.75 " gives 0.75; "nan" and "inf" also parse, which is why the result is
        // tested for being finite.
        number = value.toString().trimmed().toDouble(&ok);
        break;
    default:
        break;
    }
    // A rate of zero or below would play nothing: it counts as not set.
    return ok && std::isfinite(number) && number > 0 ? std::optional(number) : std::nullopt;
}

} // namespace

bool roadAutoListenEnabled() { return storedBool(AppSettings::value(QString::fromLatin1(kAutoListenKey))).value_or(true); }

float playbackRate()
{
    return static_cast<float>(storedNumber(AppSettings::value(QString::fromLatin1(kPlaybackRateKey))).value_or(1.0));
}

} // namespace quendal::LessonSettings
