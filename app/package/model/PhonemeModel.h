#pragma once
// The phoneme recognizer as the rest of the app sees it: 16 kHz mono samples in, natural-log
// probabilities per 20 ms frame out. A run blocks its caller for as long as the model takes:
// call it on the model worker (ModelWorker.h), never on the user-interface thread.
#include <stdexcept>
#include <string>
#include <vector>

#include "core/scoring/PhonemeScoring.h"

namespace quendal {

// A model that cannot be prepared, loaded or run; what() says why, for the log.
class PhonemeModelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The run gave no table of log-probabilities (no float tensor, or rows of unequal width).
class FeatureUnsupported : public PhonemeModelError {
public:
    static constexpr int kCode = 3328;
    explicit FeatureUnsupported(const std::string &detail)
        : PhonemeModelError("feature unsupported (" + std::to_string(kCode) + "): " + detail)
    {
    }
};

class PhonemeModel {
public:
    virtual ~PhonemeModel() = default;

    // Log-probabilities, one row of C values per 20 ms frame, for samples at 16 kHz in −1…1.
    // Throws PhonemeModelError when the run fails or its output breaks the contract.
    virtual PhonemeScoring::Logits run(const std::vector<float> &samples) const = 0;
};

} // namespace quendal
