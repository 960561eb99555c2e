#pragma once
// exp and a range check over many floats at once, eight lanes at a time: a take's rows of
// token log-probabilities turned into probabilities. exp's relative error is below 2e-7 for
// arguments in [-87, 88]; smaller ones (−∞ too) give 0, larger ones about 1.7e38.
#include <cstddef>

namespace quendal::PhonemeScoring {

// Replaces every value by its exponential. The values must not be NaN.
void expInPlace(float *values, std::size_t count);

// Whether no value is above `limit` and none is NaN.
bool allAtMost(const float *values, std::size_t count, float limit);

} // namespace quendal::PhonemeScoring
