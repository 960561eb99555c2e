/*
 * Builds a set of service makers for tests by taking the standard ones over the environment's
 * settings, replacing those for the model store and the network, and wrapping eleven of them so
 * that a call first notes its name. A container given `makers` thus fills `order` as it asks for
 * its members. The makers point back into this object and into the environment, so both must
 * outlive the containers using them.
 */
#pragma once
// Service containers over a temporary Application Support: the real stores, a package store
// with its own downloader and network monitor, and the order in which the makers ran.
#include <memory>
#include <string>
#include <vector>

#include <QThreadPool>

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/time/Scheduler.h"
#include "app/package/ModelDownloader.h"
#include "app/package/ModelStore.h"
#include "app/package/NetworkMonitor.h"
#include "app/shell/AppServicesMakers.h"
#include "support/TempAppEnvironment.h"
#include "tests/app/package/PackageTestSupport.h"

namespace quendal::testing {

class ContainerMakers {
public:
    explicit ContainerMakers(TempAppEnvironment &env)
    {
        ModelDownloader::Options options;
        options.stateFolder = env.path(QStringLiteral("Models"));
        options.scheduler = scheduler;
        downloader = std::make_unique<ModelDownloader>(options);

        makers = AppServicesMakers::standard(env.settings(), nullptr);
        // Replaced before record() runs, so that the wrapper holds this maker and not the standard
        // one. The language is read from the settings at the time of the call.
        makers.modelStore = [this, &settings = env.settings()] {
            ModelStore::Services services;
            services.scheduler = scheduler;
            services.downloader = downloader.get();
            services.network = &network;
            return SpeechPackage{std::make_shared<ModelStore>(settings, LearnLanguage::current(settings), services)};
        };
        makers.network = [this]() -> NetworkMonitor & { return network; };
        record(makers.recordingStore, "RecordingStore");
        record(makers.wordListStore, "WordListStore");
        record(makers.customRoadStore, "CustomRoadStore");
        record(makers.roadCatalog, "RoadCatalog");
        record(makers.wordProgressStore, "WordProgressStore");
        record(makers.vocabularyStore, "VocabularyStore");
        record(makers.learningStore, "LearningStore");
        record(makers.contentStore, "ContentStore");
        record(makers.sentenceLibrary, "SentenceLibrary");
        record(makers.modelStore, "ModelStore");
        record(makers.transcriber, "Transcriber");
    }

    // Reads that containers started off the user-interface thread end inside the test.
    ~ContainerMakers() { QThreadPool::globalInstance()->waitForDone(); }

    // Shared by the downloader and the model store, so both run on the same timers.
    std::shared_ptr<Scheduler> scheduler = std::make_shared<TimerScheduler>();
    NetworkMonitor network;
    // The store gets only a raw pointer; ownership stays here.
    std::unique_ptr<ModelDownloader> downloader;
    AppServicesMakers makers;
    // The members made so far, in order.
    std::vector<std::string> order;

private:
    // Copies the present maker into the wrapper and then overwrites it. The name is noted before
    // the real maker runs, so a maker that calls another comes first in `order`.
    template <class T, class... Args> void record(std::function<T(Args...)> &maker, std::string name)
    {
        maker = [this, real = maker, name](Args... args) {
            order.push_back(name);
            return real(args...);
        };
    }
};

} // namespace quendal::testing
