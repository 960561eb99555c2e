#pragma once
// The error codes of the race protocol, under "msg" of an "error". The app tells the first five
// apart; the others it shows as they come.
#include <string_view>

namespace quendal::race::protocol::error {

inline constexpr std::string_view notFound = "not_found";   // no room of that code the learner may enter
inline constexpr std::string_view noRoom = "no_room";       // a room message from a learner in no room
inline constexpr std::string_view full = "full";
inline constexpr std::string_view started = "started";
inline constexpr std::string_view noBuilder = "no_builder"; // nobody built the public race
inline constexpr std::string_view badToken = "bad_token";   // a greeting without a usable token
inline constexpr std::string_view unavailable = "unavailable"; // the points or the instance failed
inline constexpr std::string_view slowDown = "slow_down";   // joins blocked after failed ones
inline constexpr std::string_view replaced = "replaced";    // the same learner greeted on another connection
inline constexpr std::string_view raceRun = "race_run";     // a new race while one runs
inline constexpr std::string_view badRace = "bad_race";     // a definition of no or too many stations

} // namespace quendal::race::protocol::error
