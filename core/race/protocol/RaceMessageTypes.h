#pragma once
// The message types of the race protocol, the value under "t". The app and the server name a
// type only through these, so a type renamed or added on one side is a compile error or a
// catalogue entry (RaceCatalogue.h), never a silent mismatch of two literals.
#include <string_view>

namespace quendal::race::protocol::type {

// From the app: greetings, which open (or reopen) a connection's business.
inline constexpr std::string_view search = "search";
inline constexpr std::string_view create = "create";
inline constexpr std::string_view join = "join";
inline constexpr std::string_view reset = "reset";
// From the app: matchmaking and the room.
inline constexpr std::string_view cancel = "cancel";
inline constexpr std::string_view leave = "leave";
inline constexpr std::string_view newRace = "newRace";
inline constexpr std::string_view leaveRace = "leaveRace";
inline constexpr std::string_view back = "back";
inline constexpr std::string_view endRace = "endRace";
// Both ways: a racer's own report, and the server's relay of it naming the racer ("id").
inline constexpr std::string_view advance = "advance";
inline constexpr std::string_view mistake = "mistake";
inline constexpr std::string_view vote = "vote";
inline constexpr std::string_view horn = "horn";
inline constexpr std::string_view emoji = "emoji";
// From the server.
inline constexpr std::string_view queue = "queue";
inline constexpr std::string_view build = "build";
inline constexpr std::string_view points = "points";
inline constexpr std::string_view stats = "stats";
inline constexpr std::string_view cancelled = "cancelled";
inline constexpr std::string_view room = "room";
inline constexpr std::string_view joined = "joined";
inline constexpr std::string_view left = "left";
inline constexpr std::string_view online = "online";
inline constexpr std::string_view host = "host";
inline constexpr std::string_view race = "race";
inline constexpr std::string_view ended = "ended";
inline constexpr std::string_view results = "results";
inline constexpr std::string_view error = "error";

} // namespace quendal::race::protocol::type
