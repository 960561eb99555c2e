#pragma once
// A Learn environment over stores a test made: a package with no package of its own unless the
// test hands one in, a sentence library on a fake output with no sentence pack, no IPA, syllables
// that never arrive, the app's devices and launch hooks of its own.
#include <memory>

#include "app/audio/sentences/SentenceLibrary.h"
#include "app/foundation/content/ContentStore.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/settings/LaunchHooks.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/lessons/LearnEnvironment.h"
#include "app/shell/SystemAudioDevices.h"
#include "app/speech/SpeechSettings.h"
#include "app/speech/views/SyllableSource.h"
#include "support/EmptyPackageRig.h"
#include "support/FakeAudioOutput.h"
#include "support/TempAppEnvironment.h"

namespace quendal::testing {

class LearnEnvironmentRig {
public:
    // Over the test's stores, with recordings and an empty package of its own.
    LearnEnvironmentRig(TempAppEnvironment &env, VocabularyStore &vocabulary, LearningStore &learning,
                        ContentStore &content)
        : ownRecordings(std::make_unique<RecordingStore>(env.stores(), env.settings())),
          ownPackage(std::make_unique<EmptyPackageRig>(env)), speech(env.settings(), nullptr)
    {
        make(env, vocabulary, learning, content, *ownRecordings, *ownPackage);
    }
    // Over the test's stores and package.
    LearnEnvironmentRig(TempAppEnvironment &env, VocabularyStore &vocabulary, LearningStore &learning,
                        ContentStore &content, RecordingStore &recordings, EmptyPackageRig &package)
        : speech(env.settings(), nullptr)
    {
        make(env, vocabulary, learning, content, recordings, package);
    }

    QObject *object() const { return environment.get(); }

    std::unique_ptr<RecordingStore> ownRecordings;
    std::unique_ptr<EmptyPackageRig> ownPackage;
    std::shared_ptr<FakeAudioOutput> output = std::make_shared<FakeAudioOutput>();
    std::unique_ptr<SentenceLibrary> sentences;
    HyphenationSyllables syllables;
    SpeechSettings speech;
    LaunchHooks launch;
    // The system's, over the test's store.
    std::unique_ptr<SystemAudioDevices> devices;
    std::unique_ptr<LearnEnvironment> environment;

private:
    void make(TempAppEnvironment &env, VocabularyStore &vocabulary, LearningStore &learning, ContentStore &content,
              RecordingStore &recordings, EmptyPackageRig &package)
    {
        sentences = std::make_unique<SentenceLibrary>(output, env.time());
        devices = std::make_unique<SystemAudioDevices>(env.settings());
        environment = std::make_unique<LearnEnvironment>(LearnEnvironment::Services{
            content, learning, vocabulary, *sentences, recordings, *package.models, nullptr, nullptr,
            *package.readiness, {}, syllables, *devices, speech,
            LearnerSettings(env.settings(), LearnLanguage::de), env.settings(), launch, {}, {}, env.sharedTime()});
    }
};

} // namespace quendal::testing
