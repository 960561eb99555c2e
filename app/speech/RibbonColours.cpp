/*
 * Turns the phoneme model's log probabilities into one optional class per ribbon frame. The fit
 * check has to run first, because the steps after it index every row by the blank column without a
 * check of their own.
 */
#include "app/speech/RibbonColours.h"

#include <cmath>

#include "core/visuals/VoiceRibbon.h"

namespace quendal::RibbonColours {

bool fits(const PhonemeScoring::Logits &logProbs, const PhonemeScoring::ClassMap &classMap)
{
    if (classMap.blank < 0)
        return false;
    const auto names = static_cast<int>(classMap.names.size());
    // A member without a class is accepted; with three names, class 2 passes and class 3 does not.
    for (const auto &member : classMap.memberClass)
        if (member && (*member < 0 || *member >= names))
            return false;
    for (const auto &row : logProbs)
        if (static_cast<std::size_t>(classMap.blank) >= row.size())
            return false;
    return true;
}

std::optional<Classes> frameClasses(const PhonemeScoring::Logits &logProbs, const PhonemeScoring::ClassMap &classMap,
                                    const std::vector<double> &thickness)
{
    if (!fits(logProbs, classMap))
        return std::nullopt;
    const auto sums = PhonemeScoring::classLogPosteriors(logProbs, classMap).probabilities;
    std::vector<double> blank;
    blank.reserve(logProbs.size());
    // The rows hold logarithms, so exp brings the blank back to a probability: 0 becomes 1.
    for (const auto &row : logProbs)
        blank.push_back(std::exp(static_cast<double>(row[static_cast<std::size_t>(classMap.blank)])));
    return VoiceRibbon::frameClasses(sums, blank, classMap.names, thickness, VoiceRibbon::kThreshold);
}

} // namespace quendal::RibbonColours
