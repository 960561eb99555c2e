#pragma once
// One-shot sample-rate conversion of a whole mono float take (the streaming SampleConverter
// underneath), with a length fixed by the ratio.
#include <span>
#include <stdexcept>
#include <vector>

namespace quendal {

class ResampleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The samples at `toRate`: floor(count · toRate / fromRate) of them, aligned with the input's
// start (the converter's tail is flushed; a short result is padded with its last value).
// Rates of 0 or below, or no samples, give the input unchanged. Throws ResampleError when the
// converter cannot be set up.
std::vector<float> resampleMono(std::span<const float> samples, int fromRate, int toRate);

// The samples at `toRate` by plain linear interpolation, no filter (the rule for speaker
// recordings): floor(count · toRate / fromRate) of them, so even a few samples keep their
// shape. Rates of 0 or below, or no samples, give the input unchanged.
std::vector<float> resampleLinear(std::span<const float> samples, int fromRate, int toRate);

} // namespace quendal
