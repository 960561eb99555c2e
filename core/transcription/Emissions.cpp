/*
 * Turns the model's output into the word decoder's input, taking class values from the phoneme
 * scoring and the blank from its own column, both narrowed to float.
 */
#include "core/transcription/Emissions.h"

#include <cmath>

namespace quendal::transcription {

Emissions Emissions::from(const PhonemeScoring::Logits &logits, const PhonemeScoring::ClassMap &classMap)
{
    const PhonemeScoring::ClassPosteriors posteriors = PhonemeScoring::classLogPosteriors(logits, classMap);
    const float floor = static_cast<float>(std::log(PhonemeScoring::kProbabilityFloor));
    Emissions out;
    out.classLogProbs.reserve(logits.size());
    out.blankLogProb.reserve(logits.size());
    for (std::size_t t = 0; t < logits.size(); ++t) {
        const std::vector<double> &row = posteriors.logPosteriors[t];
        out.classLogProbs.emplace_back(row.begin(), row.end());
        const bool usable = PhonemeScoring::isUsableFrame(logits[t], classMap);
        // The floor keeps a vanishing blank finite; for an unusable frame the blank column is not
        // read at all.
        out.blankLogProb.push_back(usable ? std::max(logits[t][static_cast<std::size_t>(classMap.blank)], floor)
                                          : floor);
    }
    return out;
}

} // namespace quendal::transcription
