#pragma once
// Ties a ModelLoader to the model store: the loader's outcomes become the store's state and
// fields, and the store's steps (load, compile, the end of a silent download) run on the loader.
#include <functional>

#include "app/package/ModelStore.h"

namespace quendal {

class ModelLoader;

namespace ModelStoreLoading {

// For as long as both live: compiling → compiling; files present → the installed version and
// filesPresent; ready → ready; a failure → failed(prepare, canRetry: true); an installation
// → the store's onInstalled; class map, lexicon and the processor-only switch are copied.
void bind(ModelStore &store, ModelLoader &loader);

// The store's compile step, once no required file is missing: nothing without a manifest;
// while a silent update runs, `finishSilentUpdate` and nothing else; otherwise the loader
// installs the manifest's version, preparing the model again when the store asks for it.
// `done` runs when the step has ended.
void compile(ModelStore &store, ModelLoader &loader, const std::function<void()> &finishSilentUpdate,
             ModelStore::Done done = {});

// The end of a silent download: the silent fields cleared, "installed.json" (only) at the
// manifest's version, a downloaded model prepared and swapped in with its class map, the
// lexicon and the reference words read again. The state does not change and onInstalled is
// not called.
void finishSilentUpdate(ModelStore &store, ModelLoader &loader, ModelStore::Done done);

// The store's load, compile and model-update steps on the loader (the store's own silent
// update stays).
ModelStore::Steps steps(ModelLoader &loader);

} // namespace ModelStoreLoading
} // namespace quendal
