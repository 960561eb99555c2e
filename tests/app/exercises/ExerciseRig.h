#pragma once
// An exercise screen on fakes in virtual time: the lesson microphone's fakes (for the dialog),
// sentence clips that play the keys a test makes available until the test ends them, system
// voices that speak until the test ends them, and real stores in a temporary folder.
#include <chrono>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QPromise>
#include <QStringList>

#include "app/exercises/ExerciseServices.h"
#include "app/foundation/content/ContentStore.h"
#include "app/foundation/stores/LearningStore.h"
#include "tests/app/lessons/LearnEnvironmentRig.h"
#include "tests/app/lessons/LessonRig.h"
#include "tests/support/FakeSentenceClips.h"

namespace quendal::testing {

struct ExerciseRig : LessonRig {
    ExerciseServices services()
    {
        ExerciseServices services{.voice = {clips.clips(), catalog, env.sharedTime(), env.sharedTime(), std::nullopt, speech},
                                  .settings = env.settings(),
                                  .mic = micServices,
                                  .models = models()};
        services.content = content.get();
        services.learning = learning.get();
        return services;
    }

    // The Learn environment over the rig's stores and the German vocabulary, which the screens are
    // made with; made the first time it is asked for.
    LearnEnvironment &environment()
    {
        if (!learn) {
            vocabulary = std::make_unique<VocabularyStore>(env.settings(), LearnLanguage::de);
            learn = std::make_unique<LearnEnvironmentRig>(env, *vocabulary, *learning, *content);
        }
        return *learn->environment;
    }

    // Every utterance of every system voice made so far, in the order the voices were made.
    QStringList spoken() const { return backend->spokenTexts(); }
    // Every voice that speaks stops on its own, and its report arrives.
    void voicesEnd()
    {
        backend->finishAll();
        QCoreApplication::processEvents();
    }
    // The clip playing now ends; its answer arrives.
    void clipEnds()
    {
        clips.stop();
        settle();
    }
    // Answers handed over through the event loop arrive.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // What is spoken ends, then `by` passes (the settle and the polls included).
    void spokenThen(std::chrono::milliseconds by)
    {
        advance(ExerciseVoice::kSettle);
        voicesEnd();
        advance(ExerciseVoice::kPoll + by);
    }

    // Plays a dialog (a DialogModel) line by line until its microphone shows for the learner's
    // line, or it is done.
    template <class Dialog> void playUntilTheLearnersLine(Dialog &dialog)
    {
        advance(std::chrono::milliseconds(300));
        spokenThen(std::chrono::milliseconds(0));
        while (!dialog.dockShown() && !dialog.done()) {
            dialog.advance();
            advance(std::chrono::milliseconds(300));
            spokenThen(std::chrono::milliseconds(0));
        }
    }

    FakeClips clips;
    std::unique_ptr<ContentStore> content = std::make_unique<ContentStore>(LearnLanguage::de);
    std::unique_ptr<LearningStore> learning = std::make_unique<LearningStore>(env.stores());
    std::unique_ptr<VocabularyStore> vocabulary;
    std::unique_ptr<LearnEnvironmentRig> learn;
};

} // namespace quendal::testing
