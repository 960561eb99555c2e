/*
 * Bundles the Learn environment's stores, voices and settings for the exercise screens, and works
 * out from the stores which way the learning language runs. The store pointers are borrowed, so
 * the environment has to outlive the bundle.
 */
#include "app/exercises/ExerciseServices.h"

#include "app/audio/AudioDevices.h"
#include "app/foundation/content/ContentStore.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/lessons/LearnEnvironment.h"
#include "app/package/ModelStore.h"
#include "app/package/model/ModelWorker.h"

namespace quendal {

bool ExerciseServices::learningRightToLeft() const
{
    // A content store decides alone, even when its language runs left to right; the vocabulary is
    // asked just when there is no content store.
    if (content)
        return content->language().rightToLeft();
    return vocabulary && vocabulary->language().rightToLeft();
}

ExerciseServices ExerciseServices::from(const LearnEnvironment &env)
{
    const LearnEnvironment::Services &environment = env.services();
    const std::shared_ptr<VoiceCatalog> voices = environment.devices.voices();
    // Clock, scheduler and rate stay unset here, which makes ExerciseVoice fall back on the
    // process-wide ones and on the learner's playback rate.
    ExerciseServices services{.voice = {.voices = voices, .speech = environment.speechSettings},
                              .settings = environment.settings,
                              .mic = {.check = {.worker = ModelWorker::queue(), .microphone = environment.devices},
                                      .voice = {.voices = voices},
                                      .speech = environment.speechSettings}};
    services.voice.clips = SentenceClips::of(&environment.sentences);
    services.content = &environment.content;
    services.learning = &environment.learning;
    services.vocabulary = &environment.vocabulary;
    services.modelStore = &environment.models;
    services.models.speech = environment.speech;
    services.models.references = environment.references;
    return services;
}

} // namespace quendal
