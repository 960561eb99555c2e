#pragma once
// The race server setting made into the race's web-socket address.
#include <optional>

#include <QString>
#include <QUrl>

namespace quendal {

// The address used when the setting is empty (scheme wss, path /rennen/ws).
inline constexpr char kBuiltInRaceEndpoint[] = "wss://race.quendal.app/rennen/ws";

// Trims blanks and line breaks; empty → the built-in endpoint; no "://" → "wss://" in front;
// no "/rennen" anywhere → "/" (unless it ends with one) and "rennen/ws" appended. Nothing when
// the result is no valid address with a scheme.
std::optional<QUrl> raceServerURL(const QString &text);

} // namespace quendal
