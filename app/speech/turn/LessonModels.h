#pragma once
// The language package as a lesson screen hands it to its microphone session: what the
// speaking check needs of the package, and the package's library of recorded words (none
// while no package is loaded). Both must outlive the session's work with them.
#include "app/speech/SpeechModels.h"

namespace quendal {

class ModelStore;
class ReferenceLibrary;

struct LessonModels {
    // Required by every operation that listens.
    SpeechModels *speech = nullptr;
    ReferenceLibrary *references = nullptr;
    // The package store behind `speech`, whose state the microphone dock shows and whose
    // readiness lets it listen again; none: the dock reads the package as missing.
    ModelStore *store = nullptr;
};

} // namespace quendal
