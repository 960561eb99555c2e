/*
 * Softens a sound's verdict by that of the reference recording, and folds the sounds of a word
 * into one verdict and an end time.
 */
#include "app/foundation/verdicts/PhoneResult.h"

#include "core/road/ReferenceSelfTest.h"

namespace quendal {

using PhonemeScoring::Verdict;

PhoneResult PhoneResult::adjusted(const PhoneResult &reference) const
{
    PhoneResult out = *this;
    const ReferenceSelfTest::Softened s = ReferenceSelfTest::softened(verdict, checkable, reference.verdict);
    out.verdict = s.verdict;
    out.checkable = s.checkable;
    return out;
}

Verdict WordResult::verdict() const
{
    if (!phones || phones->empty())
        return Verdict::uncertain;
    bool uncertain = false;
    for (const auto &p : *phones) {
        // A sound that is not checkable has no say: a flagged one beside a checkable uncertain one
        // gives uncertain, and a word whose sounds are all not checkable comes out fine.
        if (!p.checkable)
            continue;
        if (p.verdict == Verdict::flagged)
            return Verdict::flagged;
        uncertain = uncertain || p.verdict == Verdict::uncertain;
    }
    return uncertain ? Verdict::uncertain : Verdict::fine;
}

std::optional<double> WordResult::endTime() const
{
    if (!phones || phones->empty())
        return std::nullopt;
    return phones->back().end;
}

} // namespace quendal
