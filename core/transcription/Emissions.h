#pragma once
// What the word decoder reads of the phoneme model's output: per 20 ms frame, the natural-log
// probability of every phone class and of the blank.
#include <vector>

#include "core/scoring/ClassMap.h"
#include "core/scoring/PhonemeScoring.h"

namespace quendal::transcription {

inline constexpr double kSecondsPerFrame = 0.02;

struct Emissions {
    // One row per frame, one value per class in the order of ClassMap::names.
    std::vector<std::vector<float>> classLogProbs;
    // One value per frame.
    std::vector<float> blankLogProb;

    int frameCount() const { return static_cast<int>(blankLogProb.size()); }

    // From the model's token log-probabilities: class sums as the phoneme scoring forms them,
    // and the blank column. A frame the map cannot read makes every class and the blank
    // equally unlikely, so it favours no word.
    static Emissions from(const PhonemeScoring::Logits &logits, const PhonemeScoring::ClassMap &classMap);
};

} // namespace quendal::transcription
