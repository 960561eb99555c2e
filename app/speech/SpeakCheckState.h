#pragma once
// Where a speaking check stands, and the error card of its failure states.
#include <optional>

#include <QString>

#include "app/foundation/errors/AppError.h"

namespace quendal {

class ModelStoreState;
class SpeechModels;

enum class SpeakCheckState {
    idle,         // nothing is running
    preparing,    // waiting for the phoneme model to finish loading
    listening,    // the microphone is armed and the learner is expected to speak
    assessing,    // the captured samples are being assessed
    done,         // an outcome was produced
    nothingHeard, // no utterance, or a take the quality gate finds too short or without speech
    noModel,      // model, class map or lexicon not available
    micDenied,    // the microphone permission is denied
    micFailed,    // the microphone could not be started
    checkFailed,  // the assessment failed, also after its one retry
    holdHint,     // the hold was too short, or released during the microphone warm-up
    poorTake,     // the quality gate refused the take: too quiet, too loud or too noisy
};

// The case name ("nothingHeard").
QString rawValue(SpeakCheckState state);

// The error card of a failure state, none for the others. noModel reads the store's state now:
// packageLoading while it downloads, checks or compiles, packageMissing otherwise (also without
// a store). No debug text, not quiet.
std::optional<AppError> errorFor(SpeakCheckState state, const SpeechModels *models);
// The same rule for a store state read elsewhere (null: no store).
std::optional<AppError> errorFor(SpeakCheckState state, const ModelStoreState *storeState);

} // namespace quendal
