#pragma once
// The pure rules around a learner's race identity: the key race points are kept under, the flag
// shown beside a country's cars, and the race-server setting completed into an address.
#include <string>
#include <string_view>

namespace quendal {

// The key stored points of `level` stand under: the upper-cased level for German ("de"),
// otherwise the upper-cased language code, "-" and the upper-cased level ("EN-B1").
std::string raceStatsKey(std::string_view level, std::string_view languageCode);

// Where a points award of `level` is stored: a level that already names its language ("EN-A1")
// as it stands, a bare level under its stats key for `languageCode`, so an award to an English
// learner never overwrites the German entry of the same level.
std::string raceAwardKey(std::string_view level, std::string_view languageCode);

// Two letters (after upper-casing) become their two regional indicator symbols; anything else
// gives the globe U+1F30D.
std::string raceFlag(std::string_view country);

namespace race {
// The address of the built-in race server.
inline constexpr char builtInEndpoint[] = "wss://race.quendal.app/rennen/ws";
} // namespace race

// The race-server setting completed into address text: trimmed; empty → the built-in endpoint;
// no "://" → "wss://" in front; no "/rennen" anywhere → "/" (unless it ends with one) and
// "rennen/ws" appended. Whether the result parses as an address is the caller's check.
std::string raceServerAddress(std::string_view setting);

} // namespace quendal
