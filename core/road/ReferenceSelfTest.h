#pragma once
// The reference self-test: the learner's sounds softened where the recorded reference itself
// scored uncertain or flagged, so a sound the model misjudges even in the reference is never
// held against the learner as flagged.
#include <optional>
#include <vector>

#include "core/road/TakePhone.h"

namespace quendal::ReferenceSelfTest {

struct Softened {
    PhonemeScoring::Verdict verdict;
    bool checkable;
};

// One learner sound against the reference's sound at the same place:
//   reference fine      → unchanged
//   reference uncertain → a flagged sound becomes uncertain and checkable, others unchanged
//   reference flagged   → uncertain, not checkable
Softened softened(PhonemeScoring::Verdict learner, bool checkable, PhonemeScoring::Verdict reference);
TakePhone softened(const TakePhone &learner, const TakePhone &reference);

// The learner's words with every word of the first word's sound count softened sound by sound;
// the others as they were. None (the test is skipped) when there are no words, the first has no
// sounds, or its sound count differs from the reference's.
std::optional<std::vector<TakeWord>> apply(const std::vector<TakeWord> &learner, const std::vector<TakePhone> &reference);

} // namespace quendal::ReferenceSelfTest
