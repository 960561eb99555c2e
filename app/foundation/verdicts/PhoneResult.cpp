#include "app/foundation/verdicts/PhoneResult.h"

namespace quendal {

using PhonemeScoring::Verdict;

PhoneResult PhoneResult::adjusted(const PhoneResult &reference) const
{
    PhoneResult out = *this;
    switch (reference.verdict) {
    case Verdict::fine:
        break;
    case Verdict::uncertain:
        if (verdict == Verdict::flagged) {
            out.verdict = Verdict::uncertain;
            out.checkable = true;
        }
        break;
    case Verdict::flagged:
        out.verdict = Verdict::uncertain;
        out.checkable = false;
        break;
    }
    return out;
}

Verdict WordResult::verdict() const
{
    if (!phones || phones->empty())
        return Verdict::uncertain;
    bool uncertain = false;
    for (const auto &p : *phones) {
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
