#pragma once
// A Words environment over stores a test made, or over stores of its own in the test's folder: a
// package store with no package and its own downloader, a readiness over it with a fake
// transcriber, the learner's progress and roads in the test's folder, the app's devices and
// launch hooks of its own.
#include <memory>

#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/settings/LaunchHooks.h"
#include "app/foundation/stores/CustomRoadStore.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/foundation/stores/WordProgressStore.h"
#include "app/foundation/time/Scheduler.h"
#include "app/package/ModelDownloader.h"
#include "app/package/ModelStore.h"
#include "app/package/NetworkMonitor.h"
#include "app/package/Readiness.h"
#include "app/shell/SystemAudioDevices.h"
#include "app/words/WordsEnvironment.h"
#include "support/FakeTranscriber.h"
#include "support/TempAppEnvironment.h"

namespace quendal::testing {

class WordsEnvironmentRig {
public:
    // Over learner stores of its own and the German vocabulary.
    explicit WordsEnvironmentRig(TempAppEnvironment &env)
        : vocabulary(std::make_unique<VocabularyStore>(LearnLanguage::de)),
          learning(std::make_unique<LearningStore>(env.stores())),
          wordList(std::make_unique<WordListStore>(env.stores())),
          recordings(std::make_unique<RecordingStore>(env.stores()))
    {
        make(env, *vocabulary, *learning, *wordList, *recordings);
    }
    WordsEnvironmentRig(TempAppEnvironment &env, VocabularyStore &vocabulary, LearningStore &learning,
                        WordListStore &wordList, RecordingStore &recordings)
    {
        make(env, vocabulary, learning, wordList, recordings);
    }

    std::unique_ptr<VocabularyStore> vocabulary;
    std::unique_ptr<LearningStore> learning;
    std::unique_ptr<WordListStore> wordList;
    std::unique_ptr<RecordingStore> recordings;
    std::shared_ptr<Scheduler> scheduler = std::make_shared<TimerScheduler>();
    NetworkMonitor network;
    std::unique_ptr<ModelDownloader> downloader;
    std::unique_ptr<ModelStore> models;
    FakeTranscriber speech;
    std::unique_ptr<Readiness> readiness;
    std::unique_ptr<WordProgressStore> wordProgress;
    std::unique_ptr<CustomRoadStore> customRoads;
    LaunchHooks launch;
    std::unique_ptr<WordsEnvironment> environment;

private:
    void make(TempAppEnvironment &env, VocabularyStore &vocabulary, LearningStore &learning, WordListStore &wordList,
              RecordingStore &recordings)
    {
        ModelDownloader::Options options;
        options.stateFolder = env.path(QStringLiteral("Models"));
        options.scheduler = scheduler;
        downloader = std::make_unique<ModelDownloader>(options);
        ModelStore::Services services;
        services.scheduler = scheduler;
        services.downloader = downloader.get();
        services.network = &network;
        models = std::make_unique<ModelStore>(LearnLanguage::de, services);
        readiness = std::make_unique<Readiness>(*models, network, speech, LearnLanguage::de);
        wordProgress = std::make_unique<WordProgressStore>(env.stores());
        customRoads = std::make_unique<CustomRoadStore>(env.stores());
        environment = std::make_unique<WordsEnvironment>(WordsEnvironment::Services{
            vocabulary, learning, wordList, recordings, *wordProgress, *customRoads, *models, nullptr, *readiness,
            SystemAudioDevices::shared(), LearnerSettings(LearnLanguage::de), launch});
    }
};

} // namespace quendal::testing
