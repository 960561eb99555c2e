#include "app/foundation/settings/RaceServerURL.h"

namespace quendal {

std::optional<QUrl> raceServerURL(const QString &raw)
{
    QString text = raw.trimmed();
    if (text.isEmpty())
        text = QString::fromLatin1(kBuiltInRaceEndpoint);
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("wss://"));
    if (!text.contains(QLatin1String("/rennen"))) {
        if (!text.endsWith(QLatin1Char('/')))
            text += QLatin1Char('/');
        text += QLatin1String("rennen/ws");
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace quendal
