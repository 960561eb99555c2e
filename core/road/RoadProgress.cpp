/*
 * Folds a finished run into a road's record and turns the map of records into JSON and back.
 * finished returns a changed copy, so a run counts only once the caller keeps the result.
 */
#include "core/road/RoadProgress.h"

#include <algorithm>
#include <exception>

#include "core/json/OrderedFields.h"

namespace quendal {

RoadProgress RoadProgress::finished(std::int64_t firstTry, std::int64_t stars, std::int64_t words, Instant now) const
{
    RoadProgress next = *this;
    // The two bests rise separately and may come from different runs: 5 first tries with 2 stars,
    // then 3 with 3 stars, leave 5 and 3.
    next.bestFirstTry = std::max(bestFirstTry, firstTry);
    next.bestStars = std::max(bestStars, stars);
    next.total = words;
    next.completed = true;
    next.lastPlayed = now;
    ++next.runs;
    return next;
}

namespace RoadProgressFile {

std::optional<RoadProgressMap> decode(std::string_view bytes)
{
    try {
        return json::decodeDocument<RoadProgressMap>(bytes, "roadProgress");
    } catch (const std::exception &) { // a decode error, or anything the parser throws
        return std::nullopt;
    }
}

std::string encode(const RoadProgressMap &map) { return json::encodeOrdered(map).dump(); }

} // namespace RoadProgressFile
} // namespace quendal
