#include "app/shell/PackageMachinery.h"

#include <QPointer>

#include "app/audio/QtAudioOutput.h"
#include "app/audio/ReferenceLibrary.h"
#include "app/package/IdleTimeout.h"
#include "app/package/ModelStore.h"
#include "app/package/NetworkMonitor.h"
#include "app/package/model/ModelLoader.h"
#include "app/package/model/ModelStoreLoading.h"
#include "app/package/model/ModelWorker.h"

namespace quendal {
namespace {

// The store's reference library, made once the store exists (it is the store's child).
class LibraryReferences final : public ReferenceSource {
public:
    void load(const QString &folder) override
    {
        if (library)
            library->load(folder);
    }
    int clipCount() const override { return library ? int(library->clips().size()) : 0; }

    QPointer<ReferenceLibrary> library;
};

// What the store's steps hold; made before the store, bound to it right after.
struct Machinery {
    std::shared_ptr<Scheduler> scheduler;
    LibraryReferences references;
    std::unique_ptr<ModelLoader> loader;
};

// A step of the loader that also keeps the machinery alive as long as the store holds it.
template <class Step> Step keeping(std::shared_ptr<Machinery> machinery, Step step)
{
    return [machinery, step](auto &&...args) { step(std::forward<decltype(args)>(args)...); };
}

} // namespace

std::shared_ptr<ModelStore> makeModelStore(LearnLanguage language, std::shared_ptr<PhonemeModelRuntime> runtime,
                                           NetworkMonitor &network)
{
    ModelStore::Services services;
    services.network = &network;
    if (!runtime)
        return std::make_shared<ModelStore>(language, services);

    auto machinery = std::make_shared<Machinery>();
    machinery->scheduler = schedulerOrDefault(nullptr);
    machinery->loader = std::make_unique<ModelLoader>(PackageFolder::standard(), language, std::move(runtime),
                                                      machinery->references, ModelWorker::queue());
    const ModelStore::Steps steps = ModelStoreLoading::steps(*machinery->loader);
    services.steps.loadModel = keeping(machinery, steps.loadModel);
    services.steps.compileModel = keeping(machinery, steps.compileModel);
    services.steps.prepareModel = keeping(machinery, steps.prepareModel);
    services.steps.unloadModel = keeping(machinery, steps.unloadModel);
    auto store = std::make_shared<ModelStore>(language, services);
    // The process's scheduler outlives the library.
    machinery->references.library =
        new ReferenceLibrary(std::make_shared<QtAudioOutput>(), *machinery->scheduler, store.get());
    ModelStoreLoading::bind(*store, *machinery->loader);
    return store;
}

} // namespace quendal
