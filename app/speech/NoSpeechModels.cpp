#include "app/speech/NoSpeechModels.h"

namespace quendal {

ModelStoreState NoSpeechModels::state() const { return ModelStoreState::failed(PackageProblem::prepare(), false); }

SpeechModels &noSpeechModels()
{
    static NoSpeechModels models;
    return models;
}

} // namespace quendal
