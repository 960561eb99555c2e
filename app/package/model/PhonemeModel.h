#pragma once
// The phoneme recognizer as the rest of the app sees it: 16 kHz mono samples in, natural-log
// probabilities per 20 ms frame out. A run blocks its caller for as long as the model takes:
// call it on the model worker (ModelWorker.h), never on the user-interface thread.
#include <stdexcept>
#include <vector>

#include "core/scoring/PhonemeScoring.h"

namespace quendal {

// A model that cannot be prepared, loaded or run; what() says why, for the log.
class PhonemeModelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PhonemeModel {
public:
    virtual ~PhonemeModel() = default;

    // Log-probabilities, one row of C values per 20 ms frame, for samples at 16 kHz in −1…1.
    // Throws PhonemeModelError when the run fails or its output breaks the contract.
    virtual PhonemeScoring::Logits run(const std::vector<float> &samples) const = 0;
};

} // namespace quendal
