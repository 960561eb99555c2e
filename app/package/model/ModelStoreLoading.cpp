#include "app/package/model/ModelStoreLoading.h"

#include "app/package/ModelStore.h"
#include "app/package/model/ModelLoader.h"

namespace quendal::ModelStoreLoading {

void bind(ModelStore &store, ModelLoader &loader)
{
    QObject::connect(&loader, &ModelLoader::compiling, &store, [&store] { store.setState(ModelStoreState::compiling()); });
    QObject::connect(&loader, &ModelLoader::filesPresent, &store, [&store](qint64 version) {
        store.setInstalledVersion(version);
        store.setFilesPresent(true);
    });
    QObject::connect(&loader, &ModelLoader::ready, &store, [&store] { store.setState(ModelStoreState::ready()); });
    QObject::connect(&loader, &ModelLoader::failed, &store,
                     [&store] { store.setState(ModelStoreState::failed(PackageProblem::prepare(), true)); });
    QObject::connect(&loader, &ModelLoader::installed, &store, [&store] {
        if (store.onInstalled)
            store.onInstalled();
    });
    QObject::connect(&loader, &ModelLoader::classMapChanged, &store,
                     [&store, &loader] { store.setClassMap(loader.classMap()); });
    QObject::connect(&loader, &ModelLoader::lexiconChanged, &store,
                     [&store, &loader] { store.setLexicon(loader.lexicon()); });
    QObject::connect(&loader, &ModelLoader::cpuOnlyChanged, &store,
                     [&store, &loader] { store.setCpuOnly(loader.cpuOnly()); });
}

void compile(ModelStore &store, ModelLoader &loader, const std::function<void()> &finishSilentUpdate)
{
    if (!store.manifest())
        return;
    if (store.silentUpdate()) {
        finishSilentUpdate();
        return;
    }
    loader.install(store.manifest()->version, store.recompileAfterDownload());
}

} // namespace quendal::ModelStoreLoading
