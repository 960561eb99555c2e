#pragma once
// The language package's machinery as the application runs it: a model store whose load and
// compile steps run a model loader over the phoneme model runtime, with the reference library
// that the loader fills, and the transcriber that recognises words with what the loader loaded.
// Everything it makes for the store lives as long as the store.
#include <memory>

#include "app/foundation/settings/LearnLanguage.h"

namespace quendal {

class ModelDownloader;
class ModelStore;
class NetworkMonitor;
class PhonemeModelRuntime;
class SpeechModels;
class Transcriber;

// A store for `language` over `network` and the process-wide downloader (unless one is given).
// Without a runtime the store has no model steps: a present package then fails to prepare, and
// says so in the log.
std::shared_ptr<ModelStore> makeModelStore(LearnLanguage language, std::shared_ptr<PhonemeModelRuntime> runtime,
                                           NetworkMonitor &network, ModelDownloader *downloader = nullptr);

// The transcriber of a store that makeModelStore made: it recognises words with the store's
// loaded model, class map and lexicon on the model worker, and the package is its assets. Loads
// nothing: the vocabulary that ranks the words is read when the first transcription needs it.
// The store must outlive it. A store made without a runtime has nothing to recognise with: its
// transcriber finds recognition unsupported.
std::shared_ptr<Transcriber> makeTranscriber(ModelStore &store);

// What the speaking check reads of a store that makeModelStore made (it lives as long as the
// store); null for a store made without a runtime.
SpeechModels *speechModelsOf(ModelStore &store);

} // namespace quendal
