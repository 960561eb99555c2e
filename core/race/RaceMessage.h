#pragma once
// One message of the race protocol, in either direction: a type under "t" and the optional keys
// each type uses. Decoding is strict (a key of the wrong type makes the frame unreadable) except
// for "definition", which is read tolerantly; encoding writes only the keys a client sends.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/json/RecordFields.h"
#include "core/json/StrictJson.h"
#include "core/race/RaceDefinition.h"
#include "core/race/RacePlayer.h"

namespace quendal {

struct RaceMessage {
    std::string t;
    std::optional<std::string> code;
    std::optional<std::string> name; // reserved: nothing sets or reads it
    std::optional<std::string> token;
    std::optional<std::string> level;
    std::optional<std::string> mode;
    std::optional<std::int64_t> count;
    std::optional<RaceDefinition> definition;
    std::optional<std::string> you;
    std::optional<std::string> host;
    std::optional<std::string> state;
    std::optional<std::vector<RacePlayer>> players;
    std::optional<RacePlayer> player;
    std::optional<std::string> id;
    std::optional<std::int64_t> progress;
    std::optional<double> time; // seconds
    std::optional<bool> finished;
    std::optional<bool> cross;
    std::optional<std::string> e;
    std::optional<bool> yes;
    std::optional<std::string> msg;
    std::optional<bool> online;
    std::optional<std::string> build;
    std::optional<std::int64_t> startedAt; // server milliseconds
    std::optional<std::int64_t> now;       // server milliseconds
    std::optional<std::string> country;
    std::optional<std::int64_t> countdown;
    std::optional<std::int64_t> delta;
    std::optional<std::int64_t> total;
    std::optional<std::string> league;
    std::optional<std::int64_t> place;
    std::optional<bool> isPublic; // "public"
    std::optional<std::map<std::string, std::int64_t>> points;
    std::optional<std::int64_t> mistakes;
    std::optional<std::int64_t> crosses;
    std::optional<std::string> lang;
    // Set by decoding when "definition" was present but could not be read; never on the wire.
    bool definitionBroken = false;

    // The keys a client writes, "definition" aside.
    static constexpr auto writtenFields()
    {
        return std::tuple{json::field("t", &RaceMessage::t),
                          json::field("code", &RaceMessage::code),
                          json::field("name", &RaceMessage::name),
                          json::field("token", &RaceMessage::token),
                          json::field("level", &RaceMessage::level),
                          json::field("mode", &RaceMessage::mode),
                          json::field("count", &RaceMessage::count),
                          json::field("progress", &RaceMessage::progress),
                          json::field("time", &RaceMessage::time),
                          json::field("finished", &RaceMessage::finished),
                          json::field("cross", &RaceMessage::cross),
                          json::field("e", &RaceMessage::e),
                          json::field("yes", &RaceMessage::yes),
                          json::field("build", &RaceMessage::build),
                          json::field("country", &RaceMessage::country),
                          json::field("mistakes", &RaceMessage::mistakes),
                          json::field("crosses", &RaceMessage::crosses),
                          json::field("lang", &RaceMessage::lang)};
    }

    // The keys only the server writes.
    static constexpr auto readOnlyFields()
    {
        return std::tuple{json::field("you", &RaceMessage::you),
                          json::field("host", &RaceMessage::host),
                          json::field("state", &RaceMessage::state),
                          json::field("players", &RaceMessage::players),
                          json::field("player", &RaceMessage::player),
                          json::field("id", &RaceMessage::id),
                          json::field("msg", &RaceMessage::msg),
                          json::field("online", &RaceMessage::online),
                          json::field("startedAt", &RaceMessage::startedAt),
                          json::field("now", &RaceMessage::now),
                          json::field("countdown", &RaceMessage::countdown),
                          json::field("delta", &RaceMessage::delta),
                          json::field("total", &RaceMessage::total),
                          json::field("league", &RaceMessage::league),
                          json::field("place", &RaceMessage::place),
                          json::field("public", &RaceMessage::isPublic),
                          json::field("points", &RaceMessage::points)};
    }

    // Throws json::DecodeError when "t" is missing or not text, or any other present key has the
    // wrong type (a racer's included); an unreadable "definition" only sets definitionBroken.
    static RaceMessage decode(const json::Node &n);
    // One frame's UTF-8 JSON text; json::DecodeError when it is not a readable message.
    static RaceMessage fromText(std::string_view text);
    // The set keys of the written ones, never null; json::EncodeError for a non-finite time.
    json::Json toJson() const;
    std::string toText() const { return toJson().dump(); }
};

} // namespace quendal
