#pragma once
// A model store over a temporary Application Support, a loopback package host, its own
// downloader and network monitor, and recording stand-ins for the model steps.
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "PackageTestSupport.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/time/Scheduler.h"
#include "app/foundation/time/VirtualTime.h"
#include "app/package/ModelDownloader.h"
#include "app/package/ModelStore.h"
#include "app/package/NetworkMonitor.h"
#include "app/package/PackageUrl.h"
#include "support/TempAppEnvironment.h"

namespace quendal::testing {

class ModelStoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.isValid() && host.isListening());
        env.settings().setValue(PackageUrl::kSettingKey, host.url("/manifest.json").toString());
        makeDownloader();
    }

    void makeDownloader()
    {
        downloader.reset();
        ModelDownloader::Options options;
        options.stateFolder = env.path("Models");
        options.scheduler = scheduler;
        options.requestTimeout = std::chrono::seconds(5);
        downloader = std::make_unique<ModelDownloader>(options);
    }

    // The steps record their calls; loading ends ready, compiling passes through compiling to ready.
    ModelStore::Steps steps()
    {
        ModelStore::Steps s;
        s.loadModel = [this](ModelStore &store, bool reload, ModelStore::Done done) {
            calls.push_back(reload ? "loadModel(reload)" : "loadModel");
            store.setState(ModelStore::State::ready());
            done();
        };
        s.compileModel = [this](ModelStore &store, ModelStore::Done done) {
            calls.push_back("compileModel");
            store.setState(ModelStore::State::compiling());
            store.setState(ModelStore::State::ready());
            done();
        };
        s.runSilentUpdate = [this](ModelStore &, ModelStore::Done done) {
            calls.push_back("runSilentUpdate");
            done();
        };
        return s;
    }

    // With the recording steps unless others are given; the store's timers and clock are
    // `storeTime` when a test sets it.
    std::unique_ptr<ModelStore> makeStore(LearnLanguage language = LearnLanguage::de,
                                          std::optional<ModelStore::Steps> with = std::nullopt)
    {
        return makeStoreOn(env.settings(), language, std::move(with));
    }

    // The same over another settings store.
    std::unique_ptr<ModelStore> makeStoreOn(AppSettings &settings, LearnLanguage language,
                                            std::optional<ModelStore::Steps> with = std::nullopt)
    {
        ModelStore::Services services;
        services.scheduler = storeTime ? std::shared_ptr<Scheduler>(storeTime) : scheduler;
        services.clock = storeTime;
        services.manifestTimeout = std::chrono::seconds(5);
        services.downloader = downloader.get();
        services.network = &network;
        services.steps = with ? std::move(*with) : steps();
        return std::make_unique<ModelStore>(settings, language, services);
    }

    // Runs a check to its end.
    void checkAndWait(ModelStore &store)
    {
        bool done = false;
        store.check([&] { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }

    bool waitForState(ModelStore &store, ModelStore::State::Case c, int timeoutMs = 20000)
    {
        return waitUntil([&] { return store.state().is(c); }, timeoutMs);
    }

    // Puts a manifest entry on disk as an arrived transfer leaves it: a file of its size and
    // its sidecar.
    void installEntry(const ModelStore &store, const QString &path)
    {
        const PackageManifest::File &f = *store.manifest()->file(path);
        ASSERT_TRUE(env.writeFile("Models/" + path, QByteArray(f.bytes, 'v')));
        ASSERT_TRUE(env.writeFile("Models/" + path + ".sha256", f.sha256.toUtf8()));
    }

    int manifestRequests() const { return int(host.requestsFor("/manifest.json").size()); }

    TempAppEnvironment env;
    PackageHost host;
    std::shared_ptr<Scheduler> scheduler = std::make_shared<TimerScheduler>();
    std::shared_ptr<VirtualTime> storeTime;
    NetworkMonitor network;
    std::unique_ptr<ModelDownloader> downloader;
    std::vector<std::string> calls;
};

} // namespace quendal::testing
