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
#include "core/race/protocol/RaceWireKeys.h"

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
        namespace key = race::protocol::key;
        return std::tuple{json::field(key::t, &RaceMessage::t),
                          json::field(key::code, &RaceMessage::code),
                          json::field(key::name, &RaceMessage::name),
                          json::field(key::token, &RaceMessage::token),
                          json::field(key::level, &RaceMessage::level),
                          json::field(key::mode, &RaceMessage::mode),
                          json::field(key::count, &RaceMessage::count),
                          json::field(key::progress, &RaceMessage::progress),
                          json::field(key::time, &RaceMessage::time),
                          json::field(key::finished, &RaceMessage::finished),
                          json::field(key::cross, &RaceMessage::cross),
                          json::field(key::e, &RaceMessage::e),
                          json::field(key::yes, &RaceMessage::yes),
                          json::field(key::build, &RaceMessage::build),
                          json::field(key::country, &RaceMessage::country),
                          json::field(key::mistakes, &RaceMessage::mistakes),
                          json::field(key::crosses, &RaceMessage::crosses),
                          json::field(key::lang, &RaceMessage::lang)};
    }

    // The keys only the server writes.
    static constexpr auto readOnlyFields()
    {
        namespace key = race::protocol::key;
        return std::tuple{json::field(key::you, &RaceMessage::you),
                          json::field(key::host, &RaceMessage::host),
                          json::field(key::state, &RaceMessage::state),
                          json::field(key::players, &RaceMessage::players),
                          json::field(key::player, &RaceMessage::player),
                          json::field(key::id, &RaceMessage::id),
                          json::field(key::msg, &RaceMessage::msg),
                          json::field(key::online, &RaceMessage::online),
                          json::field(key::startedAt, &RaceMessage::startedAt),
                          json::field(key::now, &RaceMessage::now),
                          json::field(key::countdown, &RaceMessage::countdown),
                          json::field(key::delta, &RaceMessage::delta),
                          json::field(key::total, &RaceMessage::total),
                          json::field(key::league, &RaceMessage::league),
                          json::field(key::place, &RaceMessage::place),
                          json::field(key::isPublic, &RaceMessage::isPublic),
                          json::field(key::points, &RaceMessage::points)};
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
