#pragma once
// The language package as a lesson screen hands it to its microphone session: what the
// speaking check needs of the package, and the package's library of recorded words (none
// while no package is loaded). Both must outlive the session's work with them.
#include "app/speech/SpeechModels.h"

namespace quendal {

class ReferenceLibrary;

struct LessonModels {
    // Required by every operation that listens.
    SpeechModels *speech = nullptr;
    ReferenceLibrary *references = nullptr;
};

} // namespace quendal
