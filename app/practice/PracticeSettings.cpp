/*
 * Keeps two practice settings in AppSettings and supplies the value to use when nothing usable is
 * stored.
 */
#include "app/practice/PracticeSettings.h"

#include "app/foundation/settings/AppSettings.h"

namespace quendal::PracticeSettings {

namespace {
const QString kAutoListen = QStringLiteral("roadAutoListen");
const QString kPlaybackRate = QStringLiteral("playbackRate");
} // namespace

bool autoListen() { return AppSettings::value(kAutoListen, true).toBool(); }

void setAutoListen(bool on) { AppSettings::setValue(kAutoListen, on); }

double playbackRate()
{
    bool ok = false;
    const double rate = AppSettings::value(kPlaybackRate, 1.0).toDouble(&ok);
    // Text that is no number, zero, negatives and NaN become 1.0.
    return ok && rate > 0 ? rate : 1.0;
}

} // namespace quendal::PracticeSettings
