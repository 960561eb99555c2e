#pragma once
// A word's short pronunciation history: one summary per assessed attempt.
#include <cstdint>
#include <string>
#include <vector>

#include "core/json/RecordFields.h"
#include "core/json/StrictJson.h"
#include "core/time/Instant.h"

namespace quendal {

// One assessed attempt of a word.
struct WordAttempt {
    // When the attempt was recorded.
    Instant date;
    // The phone class of every flagged sound, in the order of the sounds (repeats kept).
    std::vector<std::string> flagged;
    // How many sounds were uncertain.
    std::int64_t uncertain = 0;
    // How many sounds were assessed.
    std::int64_t total = 0;
    // Mean goodness of pronunciation of the sounds that had one; 0 when none had.
    double meanGop = 0.0;
    // Where the attempt was made: "practice" or "road".
    std::string source;

    // 2 per flagged sound plus 1 per uncertain one; lower is better.
    std::int64_t score() const { return 2 * std::int64_t(flagged.size()) + uncertain; }

    // Every member is required.
    static constexpr auto fields()
    {
        return std::tuple{json::field("date", &WordAttempt::date),
                          json::field("flagged", &WordAttempt::flagged),
                          json::field("uncertain", &WordAttempt::uncertain),
                          json::field("total", &WordAttempt::total),
                          json::field("meanGop", &WordAttempt::meanGop),
                          json::field("source", &WordAttempt::source)};
    }
};

// A word's attempts, oldest first.
struct WordProgress {
    // The spelling under which the word was first recorded.
    std::string word;
    std::vector<WordAttempt> attempts;

    static constexpr auto fields()
    {
        return std::tuple{json::field("word", &WordProgress::word), json::field("attempts", &WordProgress::attempts)};
    }
};

} // namespace quendal
