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
#include "tests/app/lessons/LessonRig.h"

namespace quendal::testing {

// Clips for the keys in `available`; every other request answers "no clip" at once.
struct FakeClips {
    SentenceClips clips()
    {
        SentenceClips clips;
        clips.play = [this](const std::optional<QString> &key, const QString &level, float rate) {
            requests.push_back(key.value_or(QStringLiteral("-")));
            levels.push_back(level);
            rates.push_back(rate);
            if (!key || !available.contains(*key))
                return QtFuture::makeReadyFuture(SentencePlayOutcome::noClip(true));
            stop();
            pending = std::make_shared<QPromise<SentencePlayOutcome>>();
            pending->start();
            return pending->future();
        };
        clips.stop = [this] {
            ++stops;
            stop();
        };
        return clips;
    }
    // The clip playing now ends (also when it was stopped).
    void stop()
    {
        if (const auto promise = std::exchange(pending, nullptr)) {
            promise->addResult(SentencePlayOutcome::played());
            promise->finish();
        }
    }
    bool playing() const { return static_cast<bool>(pending); }

    std::set<QString> available;
    QStringList requests;
    QStringList levels;
    std::vector<float> rates;
    int stops = 0;
    std::shared_ptr<QPromise<SentencePlayOutcome>> pending;
};

struct ExerciseRig : LessonRig {
    ExerciseServices services()
    {
        ExerciseServices services;
        services.voice = {clips.clips(), catalog, env.sharedTime(), env.sharedTime()};
        services.mic = micServices;
        services.models = models();
        services.content = content.get();
        services.learning = learning.get();
        return services;
    }

    // Every utterance of every system voice made so far, in the order the voices were made.
    QStringList spoken() const
    {
        QStringList texts;
        for (std::size_t i = 0; i < backend->madeCount(); ++i)
            if (const FakeSpeechSynthesizer *synth = backend->made(i))
                for (const Utterance &utterance : synth->spoken())
                    texts.append(utterance.text);
        return texts;
    }
    // Every voice that speaks stops on its own, and its report arrives.
    void voicesEnd()
    {
        for (std::size_t i = 0; i < backend->madeCount(); ++i)
            if (FakeSpeechSynthesizer *synth = backend->made(i))
                synth->finishSpeaking();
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
};

} // namespace quendal::testing
