#pragma once
// The one quality gate of every speaking screen: a finished take's measurement and the gate's
// verdict on it under the screen's settings. The speaking turn puts every take through it; the
// screens that still run their own capture call it for theirs.
#include <vector>

#include "app/speech/turn/SpeakingTurnSettings.h"
#include "core/audio/AudioMeasurement.h"
#include "core/audio/RecordingQuality.h"

namespace quendal {

struct GatedTake {
    AudioMeasurement measurement;
    RecordingQuality quality = RecordingQuality::ok;
};

namespace TurnGate {

// Measures 16 kHz mono samples and judges them by the settings' limits.
GatedTake judge(const std::vector<float> &samples, const SpeakingTurnSettings &settings);

} // namespace TurnGate

} // namespace quendal
