#pragma once
// What libespeak-ng is asked to say for an utterance: the IPA as phoneme input when every
// sound of it converts for the voice's language, else the text; the voice; the rate.
#include "app/audio/voice/EspeakLibrary.h"
#include "app/audio/voice/Utterance.h"

namespace quendal {

EspeakLibrary::Request espeakRequest(const Utterance &utterance);

} // namespace quendal
