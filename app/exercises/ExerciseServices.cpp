#include "app/exercises/ExerciseServices.h"

#include "app/audio/ReferenceLibrary.h"
#include "app/foundation/content/ContentStore.h"
#include "app/package/ModelStore.h"
#include "app/shell/AppServices.h"
#include "app/shell/PackageMachinery.h"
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
    if (ModelStore *store = container->models().get()) {
        services.modelStore = store;
        services.models.speech = speechModelsOf(*store);
        services.models.references = store->findChild<ReferenceLibrary *>();
    }
    return services;
}

} // namespace quendal
