#pragma once
// The box schedule of word reviews. Pure functions: the caller passes the instant and the
// user's calendar, and due dates fall on local midnights of that calendar.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/review/ReviewState.h"
#include "core/time/Calendar.h"

namespace quendal::ReviewScheduler {

// Days until due, indexed by box - 1; its size is the highest box.
inline constexpr std::array<std::int64_t, 6> intervals{1, 2, 4, 7, 15, 30};
inline constexpr std::int64_t highestBox = static_cast<std::int64_t>(intervals.size());

// A word entering review at `now`: box 1, due at the next local midnight.
ReviewState introduce(Instant now, const Calendar &calendar);

// The record after one answer. A correct, well-pronounced answer climbs a box; a correct but
// badly pronounced one keeps the box and comes back tomorrow; a wrong one falls to box 1.
// The correct and wrong counts stop at their largest value.
ReviewState review(const ReviewState &state, bool correct, bool pronunciationOK, Instant now, const Calendar &calendar);

// Words due at `now`, earliest due first, the lower box first among equal due instants;
// at most `limit` (none for a limit of 0 or below).
std::vector<std::string> dueWords(const std::map<std::string, ReviewState> &states, Instant now, int limit);

// Calendar days from `now` to the earliest due date among the words in review (0 when one is
// due today); none while no word is in review.
std::optional<int> daysToNextReview(const std::map<std::string, ReviewState> &states, Instant now,
                                    const Calendar &calendar);

} // namespace quendal::ReviewScheduler
