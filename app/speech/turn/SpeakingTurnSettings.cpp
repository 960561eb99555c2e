#include "app/speech/turn/SpeakingTurnSettings.h"

#include <stdexcept>

namespace quendal {

SpeakingTurnSettings SpeakingTurnSettings::create(QualityThresholds quality, SpeakingTurnJudge judge)
{
    if (!(quality.minDuration > 0))
        throw std::invalid_argument("a speaking turn's shortest take must be longer than nothing");
    if (!(quality.minActiveSeconds >= 0) || quality.minActiveSeconds > quality.minDuration)
        throw std::invalid_argument("a speaking turn cannot ask for more active speech than its shortest take holds");
    if (!(quality.maxClippedRatio >= 0 && quality.maxClippedRatio < 1))
        throw std::invalid_argument("a speaking turn's clipping limit must lie below every sample");
    return SpeakingTurnSettings(quality, judge);
}

SpeakingTurnSettings SpeakingTurnSettings::standard()
{
    return create(QualityThresholds::standard(), SpeakingTurnJudge::assessment);
}

} // namespace quendal
