#pragma once
// The messages a client sends, each with exactly the keys its type carries.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/race/RaceDefinition.h"
#include "core/race/RaceMessage.h"

namespace quendal::RaceRequests {

// Who is asking: the stored race token, the app's build number and the race country.
struct Sender {
    std::string token;
    std::string build;
    std::string country; // may be empty
};

RaceMessage search(const Sender &sender, std::string level, RaceMode mode, std::string lang);
// The station count is clamped to 5…100.
RaceMessage create(const Sender &sender, std::string level, RaceMode mode, std::int64_t count, std::string lang);
// The typed code trimmed and upper-cased.
RaceMessage join(std::string_view typedCode, const Sender &sender);
RaceMessage reset(std::string token);
RaceMessage newRace(RaceDefinition definition);
RaceMessage advance(std::int64_t progress, bool finished, std::int64_t mistakes, std::int64_t crosses);
RaceMessage mistake(bool cross, std::int64_t mistakes, std::int64_t crosses);
RaceMessage vote(bool yes);
RaceMessage emoji(std::string e);
// "cancel", "horn", "leaveRace", "back", "endRace", "leave": the type alone.
RaceMessage bare(std::string_view type);

} // namespace quendal::RaceRequests
