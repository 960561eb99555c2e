#pragma once
// The race server's health endpoint, which tells how many players are online: its address made
// from the race server setting, and what one answer says.
#include <cstdint>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace quendal {

// The setting's race address with the scheme "ws" made "http" and any other "https", and every
// "/ws" in its path made "/health"; host, port and query kept. None when the setting gives no
// address.
std::optional<QUrl> raceHealthURL(const QString &server);

// What one answer body means for the online count.
struct HealthAnswer {
    // False: the body is no JSON object, and the count shown stays as it was.
    bool readable = false;
    // The member "online" when it is an integer; none for a missing member or another type.
    std::optional<std::int64_t> online;
};
HealthAnswer readHealthAnswer(const QByteArray &body);

} // namespace quendal
