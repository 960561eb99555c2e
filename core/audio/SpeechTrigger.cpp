#include "core/audio/SpeechTrigger.h"

#include <algorithm>
#include <cmath>

namespace quendal {

namespace {

constexpr double kFloorDBFS = -120;
constexpr double kFirstNoiseCeilingDBFS = -40;
constexpr double kLoudAboveNoiseDB = 6;
constexpr double kMinRangeSeconds = 0.05;

} // namespace

SpeechTrigger::Event SpeechTrigger::process(double level, double time)
{
    if (done || !std::isfinite(time))
        return Event::none();
    // Below the scale (−∞ from a silent chunk) or NaN: nothing was heard.
    const double L = std::isnan(level) ? kFloorDBFS : std::max(level, kFloorDBFS);
    const double t = time;

    if (!speechStart) {
        if (noiseSamples == 0)
            noise = std::min(L, kFirstNoiseCeilingDBFS);
        else if (L < noise + settings.startAboveNoiseDB)
            noise = 0.9 * noise + 0.1 * L; // loud levels never raise the background
        ++noiseSamples;

        const double startThreshold = std::max(noise + settings.startAboveNoiseDB, settings.minStartLevelDBFS);
        if (L >= startThreshold) {
            ++aboveCount;
            if (aboveCount == 1) {
                firstAbove = t;
            } else {
                // The utterance began one level back.
                speechStart = firstAbove;
                lastLoud = t;
                peak = L;
                return Event::started();
            }
        } else {
            aboveCount = 0;
            firstAbove.reset();
        }
        if (t >= settings.startTimeout) {
            done = true;
            return Event::timeout();
        }
        return Event::none();
    }

    const double start = *speechStart;
    peak = std::max(peak, L);
    if (L >= std::max(noise + kLoudAboveNoiseDB, peak - settings.endBelowPeakDB))
        lastLoud = t;

    if (t - lastLoud >= settings.endSilence) {
        if (lastLoud - start < settings.minSpeech) {
            // A click or a cough: listen on, keeping what was learnt about the room.
            speechStart.reset();
            aboveCount = 0;
            firstAbove.reset();
            peak = kFloorDBFS;
            return Event::none();
        }
        return finish(lastLoud, t);
    }
    if (t - start >= settings.maxSpeech)
        return finish(t, t);
    return Event::none();
}

SpeechTrigger::Event SpeechTrigger::finish(double end, double now)
{
    done = true;
    const double lower = std::max(*speechStart - settings.leadIn, 0.0);
    const double upper = std::max(lower + kMinRangeSeconds, end + settings.leadOut);
    // Nothing after the latest level has been recorded yet, so the cut stops there.
    return Event::finished({lower, std::min(upper, std::max(now, lower))});
}

} // namespace quendal
