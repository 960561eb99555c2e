#pragma once
// The pronunciation check's per-sound result, as screens hold it and the word progress store
// reads it. The assessor itself (model, class map, lexicon and its assessments) joins this type
// when the speech check is built; until then only the result record lives here.
#include <optional>
#include <string>

#include "core/scoring/Verdict.h"

namespace quendal {

struct PronunciationAssessor {
    // One expected sound of an assessed take.
    struct PhoneResult {
        // The sound's phone class (a short IPA text).
        std::string phoneClass;
        // Goodness of pronunciation; absent when none could be computed.
        std::optional<double> gop;
        PhonemeScoring::Verdict verdict = PhonemeScoring::Verdict::uncertain;

        bool operator==(const PhoneResult &) const = default;
    };
};

} // namespace quendal
