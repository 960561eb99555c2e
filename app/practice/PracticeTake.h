#pragma once
// A finished take as the assessment gets it: the samples and the recording as they were when
// the take ended, and the generation that tells its results from those of a later take.
#include <cstdint>
#include <optional>
#include <vector>

#include <QString>

#include "app/foundation/stores/SavedRecording.h"
#include "app/speech/PronunciationAssessor.h"

namespace quendal {

struct PracticeTake {
    std::uint64_t generation = 0;
    QString text; // trimmed
    std::vector<float> samples;
    std::optional<SavedRecording> recording; // none when the take could not be stored
};

// What the assessment of one take hands back: the word results, or the message of its failure.
struct PracticeAssessment {
    std::vector<PronunciationAssessor::WordResult> results;
    std::optional<QString> error;
};

} // namespace quendal
