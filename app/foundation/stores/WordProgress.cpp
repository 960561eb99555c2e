/*
 * Converts a word's attempt history to and from JSON, for a file that has to survive restarts.
 * Each decode() reads the keys its toJson() writes, so a key renamed on one side makes saved
 * histories fail to load.
 */
#include "app/foundation/stores/WordProgress.h"

namespace quendal {

WordAttempt WordAttempt::decode(const json::Node &n)
{
    WordAttempt a;
    a.date = n.required<Instant>("date");
    a.flagged = n.required<std::vector<std::string>>("flagged");
    a.uncertain = n.required<std::int64_t>("uncertain");
    a.total = n.required<std::int64_t>("total");
    a.meanGop = n.required<double>("meanGop");
    a.source = n.required<std::string>("source");
    return a;
}

// The score is not written: it follows from `flagged` and `uncertain`, so a changed formula also
// applies to attempts already saved.
json::Json WordAttempt::toJson() const
{
    json::Json obj = json::Json::object();
    json::put(obj, "date", date);
    json::put(obj, "flagged", flagged);
    json::put(obj, "uncertain", uncertain);
    json::put(obj, "total", total);
    json::put(obj, "meanGop", meanGop);
    json::put(obj, "source", source);
    return obj;
}

WordProgress WordProgress::decode(const json::Node &n)
{
    WordProgress p;
    p.word = n.required<std::string>("word");
    p.attempts = n.required<std::vector<WordAttempt>>("attempts");
    return p;
}

json::Json WordProgress::toJson() const
{
    json::Json obj = json::Json::object();
    json::put(obj, "word", word);
    json::put(obj, "attempts", attempts);
    return obj;
}

} // namespace quendal
