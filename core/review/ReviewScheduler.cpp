#include "core/review/ReviewScheduler.h"

#include <algorithm>
#include <cmath>

#include "core/numeric/Saturating.h"

namespace quendal::ReviewScheduler {
namespace {

// Local midnight of the day of `now`, plus whole calendar days (not multiples of 86,400 s,
// so a daylight-saving change in between still lands on midnight).
Instant startOfDayPlus(Instant now, std::int64_t days, const Calendar &calendar)
{
    const Instant start = calendar.startOfDay(now);
    // Snapping again keeps the result on the first instant of its day in zones where a
    // change skips midnight itself and the day's start is 01:00.
    const Instant due = calendar.startOfDay(calendar.addDays(start, static_cast<int>(days)));
    if (!std::isfinite(due.referenceSeconds()))
        return now;
    return due;
}

} // namespace

ReviewState introduce(Instant now, const Calendar &calendar)
{
    ReviewState s;
    s.box = 1;
    s.due = startOfDayPlus(now, 1, calendar);
    s.introduced = now;
    return s;
}

ReviewState review(const ReviewState &state, bool correct, bool pronunciationOK, Instant now, const Calendar &calendar)
{
    ReviewState s = state;
    s.lastReviewed = now;
    s.lastPronunciationOK = pronunciationOK;
    std::int64_t days = 1;
    if (correct) {
        s.correct = plusOneUpTo(s.correct);
        if (pronunciationOK) {
            // Written without `box + 1` so that no stored value can overflow.
            s.box = s.box >= highestBox ? highestBox : std::max(s.box, std::int64_t{1}) + 1;
            days = intervals[static_cast<std::size_t>(s.box - 1)];
        }
    } else {
        s.wrong = plusOneUpTo(s.wrong);
        s.box = 1;
    }
    s.due = startOfDayPlus(now, days, calendar);
    return s;
}

std::vector<std::string> dueWords(const std::map<std::string, ReviewState> &states, Instant now, int limit)
{
    if (limit <= 0)
        return {};
    std::vector<const std::pair<const std::string, ReviewState> *> due;
    for (const auto &entry : states)
        if (entry.second.isDue(now))
            due.push_back(&entry);
    std::stable_sort(due.begin(), due.end(), [](const auto *a, const auto *b) {
        if (a->second.due != b->second.due)
            return a->second.due < b->second.due;
        return a->second.box < b->second.box;
    });
    if (due.size() > static_cast<std::size_t>(limit))
        due.resize(static_cast<std::size_t>(limit));
    std::vector<std::string> words;
    words.reserve(due.size());
    for (const auto *entry : due)
        words.push_back(entry->first);
    return words;
}

std::optional<int> daysToNextReview(const std::map<std::string, ReviewState> &states, Instant now,
                                    const Calendar &calendar)
{
    std::optional<Instant> earliest;
    for (const auto &[word, state] : states)
        if (state.box >= 1 && (!earliest || state.due < *earliest))
            earliest = state.due;
    if (!earliest)
        return std::nullopt;
    return std::max(0, calendar.daysBetween(now, *earliest));
}

} // namespace quendal::ReviewScheduler
