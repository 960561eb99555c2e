#pragma once
// The speech models of a screen made without a language package: nothing to check speech with,
// ever. What a speaking turn is handed when a take only needs to be heard and no package is there.
#include "app/speech/SpeechModels.h"

namespace quendal {

// One for the whole process; it holds nothing.
SpeechModels &noSpeechModels();

} // namespace quendal
