#pragma once
// One racer as the race server describes it. Equal and hashed over every field; its identity in
// lists is `id`.
#include <cstdint>
#include <optional>
#include <string>

#include "core/json/RecordFields.h"
#include "core/race/protocol/RaceWireKeys.h"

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
        namespace racer = race::protocol::racer;
        return std::tuple{json::field(racer::id, &RacePlayer::id),
                          json::field(racer::name, &RacePlayer::name),
                          json::field(racer::color, &RacePlayer::color),
                          json::field(racer::lane, &RacePlayer::lane),
                          json::field(racer::online, &RacePlayer::online),
                          json::field(racer::progress, &RacePlayer::progress),
                          json::field(racer::mistakes, &RacePlayer::mistakes),
                          json::field(racer::crosses, &RacePlayer::crosses),
                          json::field(racer::finish, &RacePlayer::finish),
                          json::field(racer::finished, &RacePlayer::finished),
                          json::field(racer::left, &RacePlayer::left),
                          json::field(racer::build, &RacePlayer::build),
                          json::field(racer::country, &RacePlayer::country),
                          json::field(racer::number, &RacePlayer::number),
                          json::field(racer::league, &RacePlayer::league),
                          json::field(racer::bot, &RacePlayer::bot),
                          json::field(racer::place, &RacePlayer::place)};
    }

    // The label of the lobby and matchmaking lists: a robot before a bot's name, else the
    // country's flag when there is a country, else the name alone.
    std::string displayName() const;
};

} // namespace quendal
