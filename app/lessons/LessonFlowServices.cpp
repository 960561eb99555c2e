/*
 * Gathers the environment's services into the one struct the lesson screens are made from. The
 * microphone, vocabulary and models sit under cards.step, so the learn cards and the other steps
 * read the same set. A missing speech model is replaced while the struct is filled, a missing
 * clock each time time() is asked.
 */
#include "app/lessons/LessonFlowServices.h"

#include "app/audio/AudioDevices.h"
#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/time/AppTime.h"
#include "app/foundation/time/Clock.h"
#include "app/lessons/LearnEnvironment.h"
#include "app/package/ModelStore.h"
#include "app/package/model/ModelWorker.h"
#include "app/speech/NoSpeechModels.h"

namespace quendal {

// With a clock of its own the struct lends a reference to it, valid only while some owner keeps
// that clock alive.
const Clock &LessonFlowServices::time() const { return clock ? *clock : AppTime::clock(); }

LessonFlowServices LessonFlowServices::from(const LearnEnvironment &env)
{
    const LearnEnvironment::Services &services = env.services();
    LessonFlowServices made{.cards = {.step = {.mic = {.check = {.worker = ModelWorker::queue(),
                                                                 .microphone = services.devices},
                                                       .voice = {.voices = services.devices.voices()},
                                                       .speech = services.speechSettings},
                                               .vocabulary = services.vocabulary}},
                            .learning = services.learning,
                            .content = services.content,
                            .settings = services.settings};
    made.makeRoad = services.makeRoad;
    made.screens = services.screens;
    made.clock = services.clock;
    made.cards.errors = &ErrorCenter::shared();
    made.package = &services.models;
    made.cards.sentences = &services.sentences;
    // Refers into made.cards.step, so the writes below land in the struct that is returned.
    LessonStepServices &steps = made.steps();
    // Gives the steps a non-null speech pointer even when the environment has none.
    steps.models.speech = services.speech ? services.speech : &noSpeechModels();
    steps.models.references = services.references;
    steps.models.store = &services.models;
    steps.syllables = &services.syllables;
    steps.ipa = services.ipa;
    return made;
}

} // namespace quendal
