#pragma once
// A Words environment over stores a test made, or over stores of its own in the test's folder: a
// package store with no package and its own downloader, a readiness over it with a fake
// transcriber, the learner's progress and roads in the test's folder, the German catalog and
// content, sentence clips on a fake output, the app's devices and syllables, launch hooks of its
// own and a Learn environment over the same stores for the own words' lessons.
#include <memory>

#include <QVariantMap>

#include "app/audio/sentences/SentenceLibrary.h"
#include "app/foundation/content/ContentStore.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/settings/LaunchHooks.h"
#include "app/foundation/stores/CustomRoadStore.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/foundation/stores/WordProgressStore.h"
#include "app/road/model/RoadCatalog.h"
#include "app/shell/SystemAudioDevices.h"
#include "app/speech/HyphenationDictionary.h"
#include "app/speech/SpeechSettings.h"
#include "app/words/WordsEnvironment.h"
#include "support/EmptyPackageRig.h"
#include "support/FakeAudioOutput.h"
#include "support/TempAppEnvironment.h"
#include "tests/app/lessons/LearnEnvironmentRig.h"

namespace quendal::testing {

class WordsEnvironmentRig {
public:
    // Over learner stores of its own and the German vocabulary, and `devices` (none: the system's
    // over the test's store).
    explicit WordsEnvironmentRig(TempAppEnvironment &env, AudioDevices *devices = nullptr,
                                 VocabularyStore::Setup vocabularySetup = {})
        : systemDevices(env.settings()), devices(devices ? *devices : systemDevices),
          vocabulary(std::make_unique<VocabularyStore>(env.settings(), LearnLanguage::de, std::move(vocabularySetup))),
          learning(std::make_unique<LearningStore>(env.stores())),
          wordList(std::make_unique<WordListStore>(env.stores())),
          recordings(std::make_unique<RecordingStore>(env.stores(), env.settings())), package(env), speech(env.settings(), nullptr)
    {
        make(env, *vocabulary, *learning, *wordList, *recordings);
    }
    WordsEnvironmentRig(TempAppEnvironment &env, VocabularyStore &vocabulary, LearningStore &learning,
                        WordListStore &wordList, RecordingStore &recordings)
        : systemDevices(env.settings()), devices(systemDevices), package(env), speech(env.settings(), nullptr)
    {
        make(env, vocabulary, learning, wordList, recordings);
    }

    SystemAudioDevices systemDevices;
    AudioDevices &devices;
    std::unique_ptr<VocabularyStore> vocabulary;
    std::unique_ptr<LearningStore> learning;
    std::unique_ptr<WordListStore> wordList;
    std::unique_ptr<RecordingStore> recordings;
    EmptyPackageRig package;
    std::unique_ptr<WordProgressStore> wordProgress;
    std::unique_ptr<CustomRoadStore> customRoads;
    RoadCatalog catalog{LearnLanguage::de};
    SpeechSettings speech;
    ContentStore content{LearnLanguage::de};
    SentenceLibrary sentences{std::make_shared<FakeAudioOutput>(), *package.scheduler};
    std::unique_ptr<LearnEnvironmentRig> learn;
    LaunchHooks launch;
    std::unique_ptr<WordsEnvironment> environment;

    // The initial properties of a tab over this environment; the tabs open no road here.
    QVariantMap tab() const
    {
        return {{QStringLiteral("env"), QVariant::fromValue<QObject *>(environment.get())},
                {QStringLiteral("road"), QVariant::fromValue<QObject *>(nullptr)}};
    }

private:
    void make(TempAppEnvironment &env, VocabularyStore &vocabulary, LearningStore &learning, WordListStore &wordList,
              RecordingStore &recordings)
    {
        wordProgress = std::make_unique<WordProgressStore>(env.stores());
        customRoads = std::make_unique<CustomRoadStore>(env.stores());
        learn = std::make_unique<LearnEnvironmentRig>(env, vocabulary, learning, content, recordings, package);
        environment = std::make_unique<WordsEnvironment>(WordsEnvironment::Services{
            vocabulary, learning, wordList, recordings, *wordProgress, *customRoads, content, sentences,
            *package.models, nullptr, nullptr, *package.readiness, devices, speech, catalog,
            HyphenationDictionary::shared().syllables(), LearnerSettings(env.settings(), LearnLanguage::de),
            env.settings(), launch, *learn->environment});
    }
};

} // namespace quendal::testing
