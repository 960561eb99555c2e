/*
 * Reads and writes a list of station times in the settings, one list per key.
 */
#include "app/race/session/RaceGhostTimes.h"

#include <cmath>

#include <QVariantList>

#include "app/foundation/settings/AppSettings.h"

namespace quendal {

std::vector<double> RaceGhostTimes::stored(const std::string &key) const
{
    const QVariant stored = m_settings.value(QString::fromStdString(key));
    std::vector<double> times;
    for (const QVariant &v : stored.toList()) {
        bool ok = false;
        const double t = v.toString().toDouble(&ok);
        // One bad entry discards the whole list, since skipping it would shift the later times to
        // the wrong stations. Text such as "inf" parses as a number, hence the check for finite
        // values.
        if (!ok || !std::isfinite(t))
            return {};
        times.push_back(t);
    }
    return times;
}

void RaceGhostTimes::store(const std::string &key, const std::vector<double> &times) const
{
    QVariantList list;
    for (double t : times)
        list.push_back(t);
    m_settings.setValue(QString::fromStdString(key), list);
}

} // namespace quendal
