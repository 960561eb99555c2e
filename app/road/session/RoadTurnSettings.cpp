#include "app/road/session/RoadTurnSettings.h"

#include "core/road/RoadSessionRules.h"

namespace quendal {

SpeakingTurnSettings roadTurnSettings(bool assessable)
{
    const auto judge = assessable ? SpeakingTurnJudge::assessment : SpeakingTurnJudge::listenOnly;
    return SpeakingTurnSettings::create(QualityThresholds::standard(), judge)
        // A gate's word is often one short syllable said on a quick press: a press of more
        // than 0.15 s is a take, and the gate's own shortest take tells one too short.
        .withShortestHold(RoadSessionRules::kShortestHold)
        // The road starts only once the model is loaded; one lost on the way is told at the
        // take as a note, never waited for while the learner holds the button.
        .withoutModelWait()
        // The arming sound plays in the first fifth of a second: the trigger would take it
        // for the learner's voice.
        .withFeedLead(RoadSessionRules::kUnfedLead)
        // The gate waits on a live microphone also while the button is up or held. A second
        // stall before a gate opens is no passing fault: the road pauses rather than restart
        // again, and an opened gate forgives the restart.
        .withWatchdog(SpeakingTurnWatch::everyCapture, RoadSessionRules::kStallRestarts,
                      SpeakingTurnRestarts::untilForgiven);
}

} // namespace quendal
