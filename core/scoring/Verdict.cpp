/*
 * Maps each verdict to its stored word and back, so both directions have to agree on the three
 * spellings.
 */
#include "core/scoring/Verdict.h"
#include "core/json/RawValue.h"

#include <array>

namespace quendal::PhonemeScoring {

std::string_view rawValue(Verdict v)
{
    switch (v) {
    case Verdict::fine: return "fine";
    case Verdict::uncertain: return "uncertain";
    case Verdict::flagged: return "flagged";
    }
    // Reached only by a value outside the three enumerators.
    return "uncertain";
}

std::optional<Verdict> verdictFromRaw(std::string_view raw)
{
    return caseFromRaw(std::array{Verdict::fine, Verdict::uncertain, Verdict::flagged}, raw);
}

} // namespace quendal::PhonemeScoring
