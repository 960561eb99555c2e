#pragma once
// The language package as the screens use it: the package store, the speech models loaded from
// it and its reference library of recorded words. The models and the library are the store's and
// live as long as it; a store made without a phoneme model runtime has neither.
#include <memory>

namespace quendal {

class ModelStore;
class ReferenceLibrary;
class SpeechModels;

struct SpeechPackage {
    std::shared_ptr<ModelStore> store;
    // None: nothing to check speech with.
    SpeechModels *speech = nullptr;
    // None: no recorded word to play.
    ReferenceLibrary *references = nullptr;
};

} // namespace quendal
