/*
 * Builds the settings a speaking turn runs by and checks them on the way in. create() tests the
 * quality limits before it calls the private constructor. Each with… method then tests its own
 * argument, copies the object and changes the copy, so calls can be chained and the source stays
 * as it was.
 */
#include "app/speech/turn/SpeakingTurnSettings.h"

#include <cmath>
#include <stdexcept>

#include "app/audio/AudioRecorder.h"
#include "app/speech/turn/SpeakCapture.h"

namespace quendal {

SpeakingTurnSettings SpeakingTurnSettings::create(QualityThresholds quality, SpeakingTurnJudge judge,
                                                  SpeakingTurnMicrophone microphone)
{
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // too; `<= 0` would let it through.
    if (!(quality.minDuration > 0))
        throw std::invalid_argument("a speaking turn's shortest take must be longer than nothing");
    if (!(quality.minActiveSeconds >= 0) || quality.minActiveSeconds > quality.minDuration)
        throw std::invalid_argument("a speaking turn cannot ask for more active speech than its shortest take holds");
    if (!(quality.maxClippedRatio >= 0 && quality.maxClippedRatio < 1))
        throw std::invalid_argument("a speaking turn's clipping limit must lie below every sample");
    // Any judge goes with either microphone: a released one only costs the next take its warm start.
    return SpeakingTurnSettings(quality, judge, microphone);
}

SpeakingTurnSettings SpeakingTurnSettings::withShortestHold(double seconds) const
{
    const double lead = double(SpeakCapture::kHoldPreRollSamples) / AudioRecorder::kSampleRate;
    // armHold() starts the span this lead before the press, so even a tap holds about that much.
    // Infinity is refused because endHold() could never find a longer span.
    if (!(seconds > lead) || !std::isfinite(seconds))
        throw std::invalid_argument("a speaking turn's shortest hold must be longer than the lead before the press");
    SpeakingTurnSettings copy = *this;
    copy.m_shortestHold = seconds;
    return copy;
}

SpeakingTurnSettings SpeakingTurnSettings::withoutModelWait() const
{
    SpeakingTurnSettings copy = *this;
    copy.m_waitsForModel = false;
    return copy;
}

SpeakingTurnSettings SpeakingTurnSettings::withFeedLead(double seconds) const
{
    // Zero is allowed: handleChunk() then feeds the trigger from arming on.
    if (!(seconds >= 0) || !(seconds < SpeechTrigger::Settings{}.startTimeout))
        throw std::invalid_argument("a speaking turn's trigger must start hearing before it gives up");
    SpeakingTurnSettings copy = *this;
    copy.m_feedLead = seconds;
    return copy;
}

SpeakingTurnSettings SpeakingTurnSettings::withWatchdog(SpeakingTurnWatch watch, int restarts,
                                                        SpeakingTurnRestarts counted) const
{
    // Zero is allowed: at the first stall watchdog() finds 0 >= 0 and gives up without a restart.
    // With 2, the third stall ends the capture.
    if (restarts < 0)
        throw std::invalid_argument("a speaking turn cannot restart its microphone fewer than no times");
    SpeakingTurnSettings copy = *this;
    copy.m_watch = watch;
    copy.m_mostRestarts = restarts;
    copy.m_restartsCounted = counted;
    return copy;
}

SpeakingTurnSettings SpeakingTurnSettings::standard()
{
    return create(QualityThresholds::standard(), SpeakingTurnJudge::assessment);
}

} // namespace quendal
