#pragma once
// Ties a ModelLoader to the model store: the loader's outcomes become the store's state and
// fields, and the store's compile step starts an installation.
#include <functional>

namespace quendal {

class ModelLoader;
class ModelStore;

namespace ModelStoreLoading {

// For as long as both live: compiling → compiling; files present → the installed version and
// filesPresent; ready → ready; a failure → failed(prepare, canRetry: true); an installation
// → the store's onInstalled; class map, lexicon and the processor-only switch are copied.
void bind(ModelStore &store, ModelLoader &loader);

// The store's compile step, once no required file is missing: nothing without a manifest;
// while a silent update runs, `finishSilentUpdate` and nothing else; otherwise the loader
// installs the manifest's version, preparing the model again when the store asks for it.
void compile(ModelStore &store, ModelLoader &loader, const std::function<void()> &finishSilentUpdate);

} // namespace ModelStoreLoading
} // namespace quendal
