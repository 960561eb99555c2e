#pragma once
// A package store with no package and its own downloader in the test's folder, and a readiness
// over it with a fake transcriber: what an environment needs of the package when the test checks
// no speech.
#include <memory>

#include "app/foundation/time/Scheduler.h"
#include "app/package/ModelDownloader.h"
#include "app/package/ModelStore.h"
#include "app/package/NetworkMonitor.h"
#include "app/package/Readiness.h"
#include "support/FakeTranscriber.h"
#include "support/TempAppEnvironment.h"

namespace quendal::testing {

struct EmptyPackageRig {
    explicit EmptyPackageRig(TempAppEnvironment &env)
    {
        ModelDownloader::Options options;
        options.stateFolder = env.path(QStringLiteral("Models"));
        options.scheduler = scheduler;
        downloader = std::make_unique<ModelDownloader>(options);
        ModelStore::Services services;
        services.scheduler = scheduler;
        services.downloader = downloader.get();
        services.network = &network;
        models = std::make_unique<ModelStore>(env.settings(), LearnLanguage::de, services);
        readiness = std::make_unique<Readiness>(*models, network, speech, LearnLanguage::de);
    }

    std::shared_ptr<Scheduler> scheduler = std::make_shared<TimerScheduler>();
    NetworkMonitor network;
    std::unique_ptr<ModelDownloader> downloader;
    std::unique_ptr<ModelStore> models;
    FakeTranscriber speech;
    std::unique_ptr<Readiness> readiness;
};

} // namespace quendal::testing
