#pragma once
// The race server setting made into the race's web-socket address.
#include <optional>

#include <QString>
#include <QUrl>

#include "core/race/RaceIdentity.h"

namespace quendal {

// The address used when the setting is empty (scheme wss, path /rennen/ws).
inline constexpr auto &kBuiltInRaceEndpoint = race::builtInEndpoint;

// The setting completed as raceServerAddress() does; nothing when the result is no valid
// address with a scheme.
std::optional<QUrl> raceServerURL(const QString &text);

} // namespace quendal
