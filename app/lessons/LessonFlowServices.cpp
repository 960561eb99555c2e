#include "app/lessons/LessonFlowServices.h"

#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/time/AppTime.h"
#include "app/foundation/time/Clock.h"
#include "app/package/ModelStore.h"
#include "app/road/model/RoadCatalog.h"
#include "app/shell/AppServices.h"
#include "app/shell/QuendalApp.h"
#include "app/shell/SystemVoices.h"

namespace quendal {
namespace {

// A store made without a model runtime: nothing to check speech with, ever.
class NoSpeechModels final : public SpeechModels {
public:
    ModelStoreState state() const override { return ModelStoreState::failed(PackageProblem::prepare(), false); }
    std::shared_ptr<const PhonemeModel> model() const override { return nullptr; }
    std::optional<PhonemeScoring::ClassMap> classMap() const override { return std::nullopt; }
    std::shared_ptr<const Lexicon> lexicon() const override { return nullptr; }
    void reloadCPUOnly(std::function<void(bool)> done) override { done(false); }
};

SpeechModels &noSpeechModels()
{
    static NoSpeechModels models;
    return models;
}

} // namespace

const Clock &LessonFlowServices::time() const { return clock ? *clock : AppTime::clock(); }

LessonFlowServices LessonFlowServices::fromApp()
{
    LessonFlowServices made;
    made.makeRoad = appLessonRoad();
    made.screens = UnitRunnerBlocks::appScreens();
    made.cards.errors = &ErrorCenter::shared();
    made.steps().models.speech = &noSpeechModels();
    // The system voices are the process's, there with or without a container: every word without
    // a recording is spoken with them.
    made.steps().mic.voice.voices = SystemVoices::catalog();
    QuendalApp *app = QuendalApp::instance();
    if (!app || !app->services())
        return made;
    const AppServices &services = *app->services();
    made.learning = services.learning().get();
    made.content = services.content().get();
    made.cards.sentences = services.sentences().get();
    LessonStepServices &steps = made.steps();
    steps.vocabulary = services.vocabulary().get();
    const SpeechPackage &package = services.package();
    made.package = package.store.get();
    if (package.speech)
        steps.models.speech = package.speech;
    steps.models.references = package.references;
    steps.models.store = package.store.get();
    steps.syllables = &services.syllables();
    // The catalog goes with its container; a screen that outlives it plays without IPA.
    std::weak_ptr<RoadCatalog> catalog = services.catalog();
    steps.ipa = [catalog](const QString &word) -> std::optional<QString> {
        const auto held = catalog.lock();
        const auto bank = held ? held->wordBank() : nullptr;
        if (!bank)
            return std::nullopt;
        const auto ipa = bank->ipa(word.toStdString());
        return ipa ? std::optional(QString::fromStdString(*ipa)) : std::nullopt;
    };
    return made;
}

} // namespace quendal
