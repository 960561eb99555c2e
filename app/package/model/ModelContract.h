#pragma once
// What every phoneme model must give: "logProbs" of shape [1, T, C], 20 ms frames (T within
// two of n / 320 for n samples) and C equal to the vocabulary's size. Header-only: the
// runtime's own library checks outputs with it too.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "app/package/model/PhonemeModel.h"
#include "core/scoring/ClassMap.h"

namespace quendal::ModelContract {

inline constexpr int kSampleRate = 16000;
inline constexpr int kSamplesPerFrame = 320;
inline constexpr int kFrameTolerance = 2;
// Preparation probes a model with this much silence.
inline constexpr int kProbeSamples = kSampleRate;

inline std::string describeShape(std::span<const std::int64_t> shape)
{
    std::string text = "[";
    for (std::size_t i = 0; i < shape.size(); ++i)
        text += (i ? ", " : "") + std::to_string(shape[i]);
    return text + "]";
}

// Throws PhonemeModelError naming the first broken rule of an output of `shape` for `samples`
// input samples and a vocabulary of `classCount` entries.
inline void check(std::span<const std::int64_t> shape, std::int64_t samples, std::int64_t classCount)
{
    const std::string got = "output " + describeShape(shape);
    if (shape.size() != 3)
        throw PhonemeModelError(got + " is not of rank 3 [1, T, C]");
    if (shape[0] != 1)
        throw PhonemeModelError(got + " has a batch other than 1");
    const std::int64_t expectedFrames = samples / kSamplesPerFrame;
    if (std::llabs(shape[1] - expectedFrames) > kFrameTolerance)
        throw PhonemeModelError(got + " has " + std::to_string(shape[1]) + " frames for " + std::to_string(samples) +
                                " samples, expected about " + std::to_string(expectedFrames));
    if (shape[2] != classCount)
        throw PhonemeModelError(got + " has " + std::to_string(shape[2]) + " classes, the vocabulary " +
                                std::to_string(classCount));
}

// Throws PhonemeModelError when an output holds a value that is not a finite number: a model
// of infinities would find every sound fine, one of NaN every sound uncertain.
inline void checkFinite(std::span<const float> logProbs)
{
    if (!std::all_of(logProbs.begin(), logProbs.end(), [](float v) { return std::isfinite(v); }))
        throw PhonemeModelError("output holds log-probabilities that are not finite");
}

// Throws PhonemeModelError when the class map reads a column (its blank or a class's token)
// that a model giving `columns` values per frame does not have.
inline void checkColumns(const PhonemeScoring::ClassMap &classMap, std::size_t columns)
{
    std::size_t needed = static_cast<std::size_t>(classMap.blank) + 1;
    for (std::size_t id = 0; id < classMap.memberClass.size(); ++id)
        if (classMap.memberClass[id])
            needed = std::max(needed, id + 1);
    if (classMap.blank < 0 || needed > columns)
        throw PhonemeModelError("the vocabulary reads column " + std::to_string(needed - 1) + ", the model gives " +
                                std::to_string(columns) + " columns");
}

} // namespace quendal::ModelContract
