#pragma once
// One racer as the race server describes it. Equal and hashed over every field; its identity in
// lists is `id`.
#include <cstdint>
#include <optional>
#include <string>

#include "core/json/RecordFields.h"

namespace quendal {

struct RacePlayer {
    std::string id;
    std::string name;
    std::string color; // car colour name
    std::int64_t lane = 0;
    bool online = false;
    std::int64_t progress = 0; // stations passed
    std::int64_t mistakes = 0;
    std::int64_t crosses = 0;
    std::optional<double> finish; // seconds
    bool finished = false;
    std::optional<bool> left;
    std::optional<std::string> build;
    std::optional<std::string> country;
    std::optional<std::int64_t> number;
    std::optional<std::string> league;
    std::optional<bool> bot;
    std::optional<std::int64_t> place;

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &RacePlayer::id),
                          json::field("name", &RacePlayer::name),
                          json::field("color", &RacePlayer::color),
                          json::field("lane", &RacePlayer::lane),
                          json::field("online", &RacePlayer::online),
                          json::field("progress", &RacePlayer::progress),
                          json::field("mistakes", &RacePlayer::mistakes),
                          json::field("crosses", &RacePlayer::crosses),
                          json::field("finish", &RacePlayer::finish),
                          json::field("finished", &RacePlayer::finished),
                          json::field("left", &RacePlayer::left),
                          json::field("build", &RacePlayer::build),
                          json::field("country", &RacePlayer::country),
                          json::field("number", &RacePlayer::number),
                          json::field("league", &RacePlayer::league),
                          json::field("bot", &RacePlayer::bot),
                          json::field("place", &RacePlayer::place)};
    }

    // The label of the lobby and matchmaking lists: a robot before a bot's name, else the
    // country's flag when there is a country, else the name alone.
    std::string displayName() const;
};

} // namespace quendal
