/*
 * Completes the setting by raceServerAddress() and parses it strictly, so a malformed address is
 * refused, not repaired.
 */
#include "app/foundation/settings/RaceServerURL.h"

namespace quendal {

std::optional<QUrl> raceServerURL(const QString &raw)
{
    const QUrl url(QString::fromStdString(raceServerAddress(raw.toStdString())), QUrl::StrictMode);
    // QUrl accepts a relative address as valid, hence the separate test for a scheme.
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace quendal
