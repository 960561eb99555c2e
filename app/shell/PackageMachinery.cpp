#include "app/shell/PackageMachinery.h"

#include <vector>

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

// Runs `done` once, when the loader's current request has ended either way.
void whenFinished(ModelLoader &loader, ModelStore::Done done)
{
    auto connections = std::make_shared<std::vector<QMetaObject::Connection>>();
    auto finish = [connections, done] {
        for (const QMetaObject::Connection &c : *connections)
            QObject::disconnect(c);
        done();
    };
    connections->push_back(QObject::connect(&loader, &ModelLoader::ready, &loader, finish));
    connections->push_back(QObject::connect(&loader, &ModelLoader::failed, &loader, finish));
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
    services.steps.loadModel = [machinery](ModelStore &, bool reload, ModelStore::Done done) {
        whenFinished(*machinery->loader, std::move(done));
        machinery->loader->load(reload);
    };
    services.steps.compileModel = [machinery](ModelStore &store, ModelStore::Done done) {
        if (!store.manifest() || store.silentUpdate()) {
            ModelStoreLoading::compile(store, *machinery->loader, [] {});
            done();
            return;
        }
        whenFinished(*machinery->loader, std::move(done));
        ModelStoreLoading::compile(store, *machinery->loader, [] {});
    };
    auto store = std::make_shared<ModelStore>(language, services);
    // The process's scheduler outlives the library.
    machinery->references.library =
        new ReferenceLibrary(std::make_shared<QtAudioOutput>(), *machinery->scheduler, store.get());
    ModelStoreLoading::bind(*store, *machinery->loader);
    return store;
}

} // namespace quendal
