#pragma once
// One expected sound of a spoken take as the road's rules judge it: its class, score, verdict
// and the class heard in its place.
#include <optional>
#include <string>
#include <vector>

#include "core/scoring/Verdict.h"

namespace quendal {

struct TakePhone {
    std::string phoneClass;
    std::optional<double> gop; // goodness of pronunciation; none when it could not be scored
    PhonemeScoring::Verdict verdict = PhonemeScoring::Verdict::uncertain;
    std::optional<std::string> competitor; // the class that scored better in its place
    double start = 0;                      // seconds into the take
    double end = 0;
    bool checkable = true; // counts towards verdicts

    bool flagged() const { return verdict == PhonemeScoring::Verdict::flagged; }
    bool operator==(const TakePhone &) const = default;
};

// One word of a take: none when the word is unknown to the pronunciation lexicon.
using TakeWord = std::optional<std::vector<TakePhone>>;

} // namespace quendal
