/*
 * Derives the health address from the race address and reads the online count out of an answer's
 * body.
 */
#include "app/play/RaceHealth.h"

#include <cmath>

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include "app/foundation/settings/RaceServerURL.h"

namespace quendal {

std::optional<QUrl> raceHealthURL(const QString &server)
{
    const std::optional<QUrl> race = raceServerURL(server);
    if (!race)
        return std::nullopt;
    QUrl url = *race;
    url.setScheme(url.scheme() == QLatin1String("ws") ? QStringLiteral("http") : QStringLiteral("https"));
    QString path = url.path();
    // Only the path is rewritten: "/race/ws" becomes "/race/health".
    path.replace(QLatin1String("/ws"), QLatin1String("/health"));
    url.setPath(path);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

HealthAnswer readHealthAnswer(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    const QJsonValue online = document.object().value(QLatin1String("online"));
    // JSON keeps no integer type of its own: a whole number within range is one.
    if (!online.isDouble())
        return {true, std::nullopt};
    const double value = online.toDouble();
    // 12.0 passes as 12, while 12.5 has a fraction and gives no count. The bound keeps the value
    // where a double holds whole numbers exactly and the cast below cannot overflow.
    if (std::trunc(value) != value || std::abs(value) > 9.0e15)
        return {true, std::nullopt};
    return {true, static_cast<std::int64_t>(value)};
}

} // namespace quendal
