#include "app/exercises/ExerciseServices.h"

#include "app/foundation/content/ContentStore.h"
#include "app/package/ModelStore.h"
#include "app/shell/AppServices.h"
#include "app/shell/QuendalApp.h"
#include "app/shell/SystemVoices.h"

namespace quendal {

bool ExerciseServices::learningRightToLeft() const
{
    return (content ? content->language() : LearnLanguage::current()) == LearnLanguage::fa;
}

ExerciseServices ExerciseServices::fromApp()
{
    ExerciseServices services;
    services.voice.voices = SystemVoices::catalog();
    services.mic.voice.voices = services.voice.voices;
    QuendalApp *app = QuendalApp::instance();
    if (!app || !app->services())
        return services;
    const auto &container = app->services();
    services.voice.clips = SentenceClips::of(container->sentences().get());
    services.content = container->content().get();
    services.learning = container->learning().get();
    services.vocabulary = container->vocabulary().get();
    const SpeechPackage &package = container->package();
    services.modelStore = package.store.get();
    services.models.speech = package.speech;
    services.models.references = package.references;
    return services;
}

} // namespace quendal
