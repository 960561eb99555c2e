#pragma once
// What is remembered of one sound road across runs, and the map of every road's record as it
// is stored (JSON, road id → record).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/RecordFields.h"
#include "core/json/StrictJson.h"
#include "core/time/Instant.h"

namespace quendal {

struct RoadProgress {
    std::int64_t bestFirstTry = 0;  // most gates opened by the first take in one finished run
    std::int64_t total = 0;         // gates of the road at its last finished run
    bool completed = false;         // finished at least once
    std::optional<Instant> lastPlayed; // when the last run finished
    std::int64_t bestStars = 0;     // 1 to 3 once finished
    std::int64_t runs = 0;          // finished runs

    // Every key may be absent or null (the value of a new record); a present key of another
    // type fails. "lastPlayed" is seconds since 2001-01-01 UTC, left out while there is none.
    static constexpr auto fields()
    {
        return std::tuple{json::defaulted("bestFirstTry", &RoadProgress::bestFirstTry),
                          json::defaulted("total", &RoadProgress::total),
                          json::defaulted("completed", &RoadProgress::completed),
                          json::field("lastPlayed", &RoadProgress::lastPlayed),
                          json::defaulted("bestStars", &RoadProgress::bestStars),
                          json::defaulted("runs", &RoadProgress::runs)};
    }
    static RoadProgress decode(const json::Node &n) { return json::decodeFields<RoadProgress>(n); }
    json::Json toJson() const { return json::encodeFields(*this); }

    // The record after a finished run: best values raised, the road's size and the time taken
    // over, one more run.
    RoadProgress finished(std::int64_t firstTry, std::int64_t stars, std::int64_t words, Instant now) const;

    bool operator==(const RoadProgress &) const = default;
};

using RoadProgressMap = std::map<std::string, RoadProgress>;

namespace RoadProgressFile {

// The map from its stored bytes; none when they do not decode as a whole.
std::optional<RoadProgressMap> decode(std::string_view bytes);
// The compact JSON of the map.
std::string encode(const RoadProgressMap &map);

} // namespace RoadProgressFile
} // namespace quendal
