/*
 * Translates between the loader's signals and requests and the store's setters and steps. Outcomes
 * flow from loader to store through the connections of bind(); work flows the other way through
 * the closures of steps(). Those closures mostly drop the loader's result and only report the end,
 * because success or failure reaches the store by signal. A silent update is the exception: its
 * error is set on the store directly.
 */
#include "app/package/model/ModelStoreLoading.h"

#include "app/foundation/log/Log.h"
#include "app/package/ModelStore.h"
#include "app/package/model/ModelLoader.h"
#include "app/package/model/NotEnoughStorage.h"

namespace quendal::ModelStoreLoading {
namespace {

// The problem a failed preparation or load shows: storage that ran short, or the model.
PackageProblem problemOf(const QString &message)
{
    // Only the text arrives here, not the exception type, so storage is recognised by its prefix:
    // "not enough storage: 40 MB free, 132 MB needed" matches whatever the figures are.
    return message.startsWith(QLatin1String(NotEnoughStorage::kText)) ? PackageProblem::noSpace()
                                                                        : PackageProblem::prepare();
}

} // namespace

void bind(ModelStore &store, ModelLoader &loader)
{
    // The store is the context object, so each connection ends when either side is destroyed and
    // no lambda runs on a dangling reference.
    QObject::connect(&loader, &ModelLoader::compiling, &store, [&store] { store.setState(ModelStoreState::compiling()); });
    QObject::connect(&loader, &ModelLoader::filesPresent, &store, [&store](qint64 version) {
        // The version goes in before the flag, so whatever reacts to the flag finds the matching
        // version.
        store.setInstalledVersion(version);
        store.setFilesPresent(true);
    });
    QObject::connect(&loader, &ModelLoader::ready, &store, [&store] { store.setState(ModelStoreState::ready()); });
    QObject::connect(&loader, &ModelLoader::failed, &store, [&store](const QString &message) {
        store.setState(ModelStoreState::failed(problemOf(message), true));
    });
    QObject::connect(&loader, &ModelLoader::installed, &store, [&store] {
        // Looked up when the signal arrives, so an action set after bind() still runs.
        if (store.onInstalled)
            store.onInstalled();
    });
    // These signals carry no value; each lambda reads the loader's current one, which can also be
    // empty or null.
    QObject::connect(&loader, &ModelLoader::classMapChanged, &store,
                     [&store, &loader] { store.setClassMap(loader.classMap()); });
    QObject::connect(&loader, &ModelLoader::lexiconChanged, &store,
                     [&store, &loader] { store.setLexicon(loader.lexicon()); });
    QObject::connect(&loader, &ModelLoader::cpuOnlyChanged, &store,
                     [&store, &loader] { store.setCpuOnly(loader.cpuOnly()); });
}

void compile(ModelStore &store, ModelLoader &loader, const std::function<void()> &finishSilentUpdate,
             ModelStore::Done done)
{
    if (!store.manifest()) {
        if (done)
            done();
        return;
    }
    // `done` is not called in this branch: the callback has to do it, and steps() passes the same
    // `done` into it.
    if (store.silentUpdate()) {
        finishSilentUpdate();
        return;
    }
    loader.install(store.manifest()->version, store.recompileAfterDownload(), [done](bool) {
        if (done)
            done();
    });
}

void finishSilentUpdate(ModelStore &store, ModelLoader &loader, ModelStore::Done done)
{
    store.setSilentUpdate(false);
    store.setSilentProgress(std::nullopt);
    // Cleared before the model update starts, because the prepareModel step may set a new error
    // that a later clearing would wipe out.
    store.setSilentError(std::nullopt);
    // Without a manifest the installed version is written again unchanged.
    store.writeInstalled(store.manifest() ? store.manifest()->version : store.installedVersion(), false);
    // A new model (or vocabulary) is prepared and swapped in with its class map first.
    store.prepareModelUpdate([&loader, done] {
        loader.reloadContent([done](int clips) {
            Log::line(QStringLiteral("silent update done, references %1").arg(clips));
            done();
        });
    });
}

// The closures keep a reference to `loader`, so it must outlive every use of the steps.
ModelStore::Steps steps(ModelLoader &loader)
{
    ModelStore::Steps s;
    s.loadModel = [&loader](ModelStore &, bool reload, ModelStore::Done done) {
        loader.load(reload, [done](bool) { done(); });
    };
    s.compileModel = [&loader](ModelStore &store, ModelStore::Done done) {
        compile(store, loader, [&store, &loader, done] { finishSilentUpdate(store, loader, done); }, done);
    };
    s.prepareModel = [&loader](ModelStore &store, ModelStore::Done done) {
        loader.prepareUpdate([&store, done](const QString &error) {
            // An update signals neither ready nor failed, so this is where its error reaches the
            // store. `done` runs after a failure too, or the caller would wait forever.
            if (!error.isEmpty())
                store.setSilentError(problemOf(error));
            done();
        });
    };
    s.unloadModel = [&loader](ModelStore &, ModelStore::Done done) { loader.unload(std::move(done)); };
    return s;
}

} // namespace quendal::ModelStoreLoading
