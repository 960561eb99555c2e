#pragma once
// A finished take as the assessment gets it: the samples and the recording as they were when
// the take ended, and the generation that tells its results from those of a later take.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "app/foundation/stores/SavedRecording.h"
#include "app/foundation/stores/WordProgressStore.h"
#include "app/speech/PronunciationAssessor.h"
#include "app/speech/views/RibbonMarker.h"

namespace quendal {

struct PracticeTake {
    std::uint64_t generation = 0;
    QString text; // trimmed
    std::vector<float> samples;
    std::optional<SavedRecording> recording; // none when the take could not be stored
};

// What the assessment of one take hands back: the word results with the trend and the band's
// markers, or the message of its failure; and the recording as it now stands in the store.
struct PracticeAssessment {
    std::vector<PronunciationAssessor::WordResult> results;
    std::optional<QString> error;
    std::optional<WordProgressStore::Trend> trend; // none when no attempt was recorded
    std::vector<RibbonMarker> markers;
    std::optional<SavedRecording> recording; // with its verdict and spans once they were stored
};

// How the assessment reaches the take's screen while it runs. Every call lands on the UI thread.
struct PracticeAssessHooks {
    // The busy state (waiting for the model or running it).
    std::function<void(bool)> assessing;
    // The take is still the screen's: a later take, a reset or the screen's end make it false.
    std::function<bool()> current;
    // Called once with the outcome, whichever way the assessment ended (a skip included).
    std::function<void(PracticeAssessment)> done;
};

} // namespace quendal
