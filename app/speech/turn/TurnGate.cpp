/*
 * Measures a take at the recorder's sample rate, then judges that measurement by the settings'
 * quality limits; both results return together in one value.
 */
#include "app/speech/turn/TurnGate.h"

#include "app/audio/AudioRecorder.h"
#include "core/audio/AudioAnalysis.h"
#include "core/audio/QualityGate.h"

namespace quendal::TurnGate {

GatedTake judge(const std::vector<float> &samples, const SpeakingTurnSettings &settings)
{
    GatedTake take;
    take.measurement = AudioAnalysis::measure(samples, AudioRecorder::kSampleRate);
    take.quality = QualityGate::evaluate(take.measurement, settings.quality());
    return take;
}

} // namespace quendal::TurnGate
