#pragma once
// Turns a measurement into one verdict for the learner, plus soft warnings about a cut-off take.
#include <vector>

#include "core/audio/AudioMeasurement.h"
#include "core/audio/QualityThresholds.h"
#include "core/audio/RecordingQuality.h"

namespace quendal::QualityGate {

// The first failed test decides: too short, too loud, no speech, noise or nothing, too quiet,
// too noisy (a steady background may come closer to the speech than other noise), an echoing
// room (too noisy), too little active speech (noise in a loud room, else no
// speech); otherwise ok.
// Never cutOffStart or cutOffEnd.
RecordingQuality evaluate(const AudioMeasurement &m, const QualityThresholds &thresholds = QualityThresholds::standard());

// cutOffStart when the take starts abruptly, then cutOffEnd when it ends abruptly.
std::vector<RecordingQuality> warnings(const AudioMeasurement &m);

} // namespace quendal::QualityGate
