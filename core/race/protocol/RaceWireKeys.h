/*
 * Gives each wire text a compile-time name, split into namespaces by where the text stands: key
 * for the fields of a message, racer for the fields of one player, definition for a field inside a
 * race definition, and state for the values under "state". The split lets the same text appear at
 * several levels, such as "finished", which is a message key, a racer key and a state value.
 * Renaming a constant leaves the protocol alone, while changing its quoted text changes what is
 * sent and read.
 */
#pragma once
// The keys of the race protocol's messages and of the racers they carry, as both sides spell
// them on the wire.
#include <string_view>

namespace quendal::race::protocol {

namespace key {
inline constexpr std::string_view t = "t";
inline constexpr std::string_view code = "code";
inline constexpr std::string_view name = "name";
// Carried by all four greetings and by no other message in the catalogue.
inline constexpr std::string_view token = "token";
inline constexpr std::string_view level = "level";
inline constexpr std::string_view mode = "mode";
inline constexpr std::string_view count = "count";
inline constexpr std::string_view definition = "definition";
inline constexpr std::string_view you = "you";
inline constexpr std::string_view host = "host";
inline constexpr std::string_view state = "state";
inline constexpr std::string_view players = "players";
inline constexpr std::string_view player = "player";
// In relayed reports this names the racer, so the server's "advance" has an id that the app's own
// "advance" lacks.
inline constexpr std::string_view id = "id";
inline constexpr std::string_view progress = "progress";
inline constexpr std::string_view time = "time";
inline constexpr std::string_view finished = "finished";
inline constexpr std::string_view cross = "cross";
inline constexpr std::string_view e = "e";
inline constexpr std::string_view yes = "yes";
// Holds one of the codes listed in RaceErrorCodes.h.
inline constexpr std::string_view msg = "msg";
inline constexpr std::string_view online = "online";
inline constexpr std::string_view build = "build";
inline constexpr std::string_view startedAt = "startedAt";
inline constexpr std::string_view now = "now";
inline constexpr std::string_view country = "country";
inline constexpr std::string_view countdown = "countdown";
inline constexpr std::string_view delta = "delta";
inline constexpr std::string_view total = "total";
inline constexpr std::string_view league = "league";
inline constexpr std::string_view place = "place";
// Named apart from its text because public is a reserved word in C++ and cannot be an identifier.
inline constexpr std::string_view isPublic = "public";
inline constexpr std::string_view points = "points";
inline constexpr std::string_view mistakes = "mistakes";
inline constexpr std::string_view crosses = "crosses";
inline constexpr std::string_view lang = "lang";
} // namespace key

// One racer ("player", "players"): the server writes these, the app reads them.
namespace racer {
inline constexpr std::string_view id = "id";
inline constexpr std::string_view name = "name";
inline constexpr std::string_view color = "color";
inline constexpr std::string_view lane = "lane";
inline constexpr std::string_view online = "online";
inline constexpr std::string_view progress = "progress";
inline constexpr std::string_view mistakes = "mistakes";
inline constexpr std::string_view crosses = "crosses";
// A different key from "finished" below; both have the same C++ type, so a mix-up of the two still
// compiles.
inline constexpr std::string_view finish = "finish";
inline constexpr std::string_view finished = "finished";
inline constexpr std::string_view left = "left";
inline constexpr std::string_view build = "build";
inline constexpr std::string_view country = "country";
inline constexpr std::string_view number = "number";
inline constexpr std::string_view league = "league";
inline constexpr std::string_view bot = "bot";
inline constexpr std::string_view place = "place";
} // namespace racer

// The one key of a race definition the server reads: its stations, counted.
namespace definition {
inline constexpr std::string_view stations = "stations";
} // namespace definition

// The room's state under "state".
namespace state {
inline constexpr std::string_view lobby = "lobby";
inline constexpr std::string_view running = "running";
inline constexpr std::string_view finished = "finished";
} // namespace state

} // namespace quendal::race::protocol
