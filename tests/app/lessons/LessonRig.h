#pragma once
// A lesson microphone session on fakes in virtual time: a fake microphone fed with room and
// speech levels, a scripted assessment on its own worker that a test can hold, a package whose
// parts the test sets, the system voice of a fake backend and a reference library on a fake
// output. The session's waits run when the test advances the clock.
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include <QCoreApplication>
#include <QTest>

#include "app/audio/ReferenceLibrary.h"
#include "app/audio/voice/VoiceCatalog.h"
#include "app/foundation/time/SerialQueue.h"
#include "app/speech/SpeechSettings.h"
#include "app/speech/turn/LessonMic.h"
#include "tests/app/speech/FakeSpeechModels.h"
#include "tests/support/FakeAudioInput.h"
#include "tests/support/FakeAudioOutput.h"
#include "tests/support/FakeVoiceBackend.h"
#include "tests/support/TempAppEnvironment.h"

namespace quendal::testing {

inline constexpr double kRoom = -60;
inline constexpr double kSpeech = -20;

// The record permission as the test sets it.
struct SetPermission final : RecordPermissionSource {
    RecordPermission permission() const override { return value; }
    RecordPermission value = RecordPermission::granted;
};

// Holds every assessment that starts while closed until the test opens it again.
struct AssessmentGate {
    void close()
    {
        const std::lock_guard lock(mutex);
        closed = true;
    }
    void open()
    {
        {
            const std::lock_guard lock(mutex);
            closed = false;
        }
        opened.notify_all();
    }
    void pass()
    {
        std::unique_lock lock(mutex);
        opened.wait(lock, [this] { return !closed; });
    }

    std::mutex mutex;
    std::condition_variable opened;
    bool closed = false;
};

struct LessonRig {
    LessonRig()
    {
        speechModels.load();
        assessments.answer = "0055111222000"; // "nass" spoken clearly
        backend->setVoices({{"anna", "de-DE", "Anna", VoiceQuality::standard}});
        SpeakCheck::MakeAssess scripted = assessments.factory();
        SpeakCheck::MakeAssess gated = [this, scripted](std::shared_ptr<const PhonemeModel> model,
                                                        PhonemeScoring::ClassMap classMap,
                                                        std::shared_ptr<const Lexicon> lexicon) -> SpeakCheck::Assess {
            SpeakCheck::Assess assess = scripted(std::move(model), std::move(classMap), std::move(lexicon));
            return [this, assess](const std::vector<float> &samples, const std::string &text) {
                gate.pass();
                return assess(samples, text);
            };
        };
        micServices.check.makeAssess = gated;
        micServices.permission = permission;
        mic = std::make_unique<LessonMic>(micServices);
    }
    ~LessonRig()
    {
        // An assessment held at the gate must end before its worker does.
        gate.open();
        mic.reset();
        worker.drain();
    }

    LessonModels models() { return {&speechModels, &library}; }
    LessonMic::OnResult collect()
    {
        return [this](const SpeakOutcome &outcome) { results.push_back(outcome); };
    }
    SpeakCheck &check() { return mic->check(); }
    SpeakCheckState state() { return mic->check().state(); }

    // Sends `seconds` of a steady level in 0.1 s chunks and lets them arrive.
    void feed(double levelDBFS, double seconds)
    {
        const auto frames = static_cast<std::size_t>(std::llround(seconds * 16000));
        input->setAudio(FakeAudioInput::floatFormat(16000, 1),
                        std::vector<float>(frames, static_cast<float>(std::pow(10.0, levelDBFS / 20))));
        input->deliverAll(1600);
        settle();
    }
    // Room, a word and the quiet after it: the trigger cuts it and the check assesses it.
    void speak()
    {
        feed(kRoom, 0.3);
        feed(kSpeech, 0.5);
        feed(kRoom, 0.6);
    }
    // Until the assessment on the worker has come back.
    bool assessed()
    {
        return QTest::qWaitFor([this] { return state() != SpeakCheckState::assessing; }, 10000);
    }
    // Six seconds without speech: the check hears nothing. A little more, so that the arming
    // point's rounding in the recorder's time base cannot leave the last chunk just short.
    void silence() { feed(kRoom, 6.05); }

    void advance(std::chrono::milliseconds by) { env.time().advance(by); }

    // The system voice of the session's word voice (made at its first word).
    FakeSpeechSynthesizer &synth() { return *backend->made(0); }
    std::size_t wordsSpoken() { return backend->madeCount() == 0 ? 0 : synth().spoken().size(); }
    // The word being spoken ends; its report arrives.
    void finishWord()
    {
        synth().finishSpeaking();
        QCoreApplication::processEvents();
    }

    // The speaking check's log lines.
    QStringList checkLines() const { return env.logLines().filter(QStringLiteral(" check: ")); }

    TempAppEnvironment env;
    // The rig's own, over the environment's settings file.
    SpeechSettings speech{env.settings(), nullptr};
    SerialQueue worker{QStringLiteral("test.lessons")};
    FakeSpeechModels speechModels;
    FakeAssessments assessments;
    AssessmentGate gate;
    std::shared_ptr<FakeAudioInput> input = std::make_shared<FakeAudioInput>();
    std::shared_ptr<SetPermission> permission = std::make_shared<SetPermission>();
    std::shared_ptr<FakeVoiceBackend> backend = std::make_shared<FakeVoiceBackend>();
    std::shared_ptr<VoiceCatalog> catalog = std::make_shared<VoiceCatalog>(env.settings(), backend);
    std::shared_ptr<FakeAudioOutput> output = std::make_shared<FakeAudioOutput>();
    ReferenceLibrary library{output, env.time()};
    // What the session was made with; a screen under test makes its own session from them.
    LessonMic::Services micServices{.check = {env.sharedTime(), env.sharedTime(), worker, {}, input},
                                    .voice = {.voices = catalog},
                                    .speech = speech};
    std::unique_ptr<LessonMic> mic;
    std::vector<SpeakOutcome> results;
};

} // namespace quendal::testing
