#pragma once
// The language package's machinery as the application runs it: a model store whose load and
// compile steps run a model loader over the phoneme model runtime, with the reference library
// that the loader fills. Everything it makes lives as long as the store.
#include <memory>

#include "app/foundation/settings/LearnLanguage.h"

namespace quendal {

class ModelStore;
class NetworkMonitor;
class PhonemeModelRuntime;

// A store for `language` over the process-wide downloader and `network`. Without a runtime the
// store has no model steps: a present package then fails to prepare, and says so in the log.
std::shared_ptr<ModelStore> makeModelStore(LearnLanguage language, std::shared_ptr<PhonemeModelRuntime> runtime,
                                           NetworkMonitor &network);

} // namespace quendal
