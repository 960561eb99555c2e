/*
 * Turns mono samples into one AudioMeasurement. A single pass over the samples yields a level per
 * whole frame plus the peak and the clipped count. The frame levels then feed everything else: a
 * sorted copy gives the noise floor and speech level, and the unsorted list, still in time order,
 * gives activity, the fastest fall and the abrupt start and end. The noise floor must be known
 * before those later steps, since each of them is judged relative to it.
 */
#include "core/audio/AudioAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <vector>

namespace quendal::AudioAnalysis {

namespace {

constexpr double kClipLevel = 0.99;
constexpr double kActiveAboveNoiseDB = 10;
constexpr double kMinActiveThresholdDBFS = -55;
constexpr double kAbruptStartAboveNoiseDB = 20;
constexpr double kMinSpeechRatioForCutOff = 0.05;
constexpr std::size_t kSpeechLevelMaxFrames = 25; // half a second
constexpr std::size_t kFallFrames = 5;             // 100 ms

// Magnitude of a sample, with broken values mapped onto the scale: NaN is nothing, ±∞ full scale.
inline double magnitude(float s)
{
    // A NaN fails the comparison with 1.0 and so reaches the isnan test, while ordinary samples
    // leave at the first return. Finite values above 1 pass unchanged, so a peak can lie above 0
    // dBFS.
    const double a = std::fabs(static_cast<double>(s));
    if (a <= 1.0)
        return a;
    if (std::isnan(a))
        return 0.0;
    return std::isinf(a) ? 1.0 : a;
}

// The range must not be empty, or this divides by zero; measure passes at least one frame.
double mean(std::vector<double>::const_iterator first, std::vector<double>::const_iterator last)
{
    return std::accumulate(first, last, 0.0) / static_cast<double>(last - first);
}

} // namespace

double levelDBFS(double amplitude)
{
    // Written as a negation so that NaN also lands on −120. The limit meets the formula without a
    // jump: 20·log10(1e-6) is −120.
    if (!(amplitude > 1e-6))
        return -120.0;
    return 20.0 * std::log10(amplitude);
}

AudioMeasurement measure(std::span<const float> samples, int sampleRate)
{
    AudioMeasurement m;
    if (sampleRate <= 0)
        return m;
    const std::size_t count = samples.size();
    const double rate = sampleRate;
    m.duration = static_cast<double>(count) / rate;
    // From here on there is at least one whole frame, which the divisions by the frame count and
    // the reads of levels[0] depend on.
    if (count < static_cast<std::size_t>(kFrameLength))
        return m;

    // One pass: peak and clipping over every sample, the mean square of every whole frame.
    const std::size_t frames = count / kFrameLength;
    std::vector<double> levels(frames);
    double peak = 0;
    std::size_t clipped = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        const float *frame = samples.data() + f * kFrameLength;
        double sumSquares = 0;
        for (int i = 0; i < kFrameLength; ++i) {
            const double a = magnitude(frame[i]);
            sumSquares += a * a;
            peak = std::max(peak, a);
            clipped += a >= kClipLevel;
        }
        levels[f] = levelDBFS(std::sqrt(sumSquares / kFrameLength));
    }
    // The tail that fills no frame still counts for peak and clipping: 1000 samples make 3 frames
    // and leave 40 here.
    for (std::size_t i = frames * kFrameLength; i < count; ++i) {
        const double a = magnitude(samples[i]);
        peak = std::max(peak, a);
        clipped += a >= kClipLevel;
    }
    m.peakDBFS = levelDBFS(peak);
    m.clippedRatio = static_cast<double>(clipped) / static_cast<double>(count);

    std::vector<double> sorted = levels;
    std::sort(sorted.begin(), sorted.end());
    // 200 frames give 40 quietest but only 25 loudest; 3 frames give 1 of each, because a fifth
    // would round down to none.
    const std::size_t quietest = std::max<std::size_t>(frames / 5, 1);
    const std::size_t loudest = std::min(quietest, kSpeechLevelMaxFrames);
    m.noiseFloorDBFS = mean(sorted.cbegin(), sorted.cbegin() + static_cast<std::ptrdiff_t>(quietest));
    m.speechLevelDBFS = mean(sorted.cend() - static_cast<std::ptrdiff_t>(loudest), sorted.cend());
    double spread = 0;
    for (std::size_t f = 0; f < quietest; ++f)
        spread += (sorted[f] - m.noiseFloorDBFS) * (sorted[f] - m.noiseFloorDBFS);
    m.noiseSpreadDB = std::sqrt(spread / static_cast<double>(quietest));

    // A floor of −70 would put the threshold at −60, so the fixed −55 applies; a floor of −40
    // gives −30.
    const double threshold = std::max(m.noiseFloorDBFS + kActiveAboveNoiseDB, kMinActiveThresholdDBFS);
    std::size_t active = 0;
    std::ptrdiff_t lastActive = -1;
    for (std::size_t f = 0; f < frames; ++f) {
        if (levels[f] > threshold) {
            ++active;
            lastActive = static_cast<std::ptrdiff_t>(f);
        }
    }
    m.speechRatio = static_cast<double>(active) / static_cast<double>(frames);
    m.activeSeconds = static_cast<double>(active * kFrameLength) / rate;

    // In a dry room the level drops to the floor within a syllable's end; echo holds it up.
    for (std::size_t f = 0; f + kFallFrames < frames; ++f)
        m.fastestFallDB = std::max(m.fastestFallDB, std::max(levels[f], m.noiseFloorDBFS)
                                                        - std::max(levels[f + kFallFrames], m.noiseFloorDBFS));

    // Exactly 5 active frames in 100 are not enough; 6 are.
    const bool enoughSpeech = m.speechRatio > kMinSpeechRatioForCutOff;
    m.startsAbruptly = enoughSpeech && levels[0] > threshold && levels[0] > m.noiseFloorDBFS + kAbruptStartAboveNoiseDB;
    // The comparison is signed because frames − 3 can be negative. With 2 frames and none active
    // it reads −1 >= −1, and only enoughSpeech keeps the result false.
    m.endsAbruptly = enoughSpeech && lastActive >= static_cast<std::ptrdiff_t>(frames) - 3;
    return m;
}

} // namespace quendal::AudioAnalysis
