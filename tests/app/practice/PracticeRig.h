#pragma once
// A practice take on a file-fed microphone in virtual time: the session (its turn records) over a
// real recordings store, fake outputs, and an assessment that keeps every take and its hooks for the
// test to answer.
#include <cmath>
#include <memory>
#include <vector>

#include "app/audio/AudioRecorder.h"
#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/practice/PracticeSession.h"
#include "app/speech/SpeechSettings.h"
#include "tests/app/practice/FakePracticeAudio.h"
#include "tests/support/FakeAudioInput.h"
#include "tests/support/TempAppEnvironment.h"

namespace quendal::testing {

using namespace std::chrono_literals;

inline constexpr double kRoom = -60;
inline constexpr double kSpeech = -20;

inline float amplitude(double levelDBFS) { return static_cast<float>(std::pow(10.0, levelDBFS / 20)); }

struct TakeRig {
    TempAppEnvironment env;
    SpeechSettings speech{env.settings(), nullptr};
    std::shared_ptr<FakeAudioInput> mic = std::make_shared<FakeAudioInput>();
    RecordingStore store{env.stores(), env.settings()};
    ErrorCenter errors;
    FakePracticeAudio audio;
    std::vector<PracticeTake> takes;
    std::vector<PracticeAssessHooks> pending;
    std::unique_ptr<PracticeSession> session;

    explicit TakeRig(bool handsFree)
    {
        speech.setAutoListen(handsFree);
        PracticeSession::Services services{env.sharedTime(), env.sharedTime(), mic, &store, &audio, &errors,
                                           [this](PracticeTake take, PracticeAssessHooks hooks) {
                                               takes.push_back(std::move(take));
                                               hooks.assessing(true);
                                               pending.push_back(std::move(hooks));
                                           }};
        services.speech = &speech;
        session = std::make_unique<PracticeSession>(std::move(services), PracticeStage::ready);
        session->setText(QStringLiteral("  Straße \n"));
    }

    // The session's turn records.
    AudioRecorder &recorder() const { return *session->recorder(); }

    // Sends `seconds` of a steady level in chunks of 0.1 s, letting virtual time follow.
    void feed(double levelDBFS, double seconds)
    {
        const auto frames = static_cast<std::size_t>(std::llround(seconds * 16000));
        mic->setAudio(FakeAudioInput::floatFormat(16000, 1), std::vector<float>(frames, amplitude(levelDBFS)));
        while (mic->deliver(1600) > 0) {
            settle();
            env.time().advance(100ms);
        }
        settle();
    }
    void advance(std::chrono::milliseconds by)
    {
        env.time().advance(by);
        settle();
    }
    void holdTake(double room, double speech)
    {
        session->micPressed();
        settle();
        feed(kRoom, room);
        if (speech > 0)
            feed(kSpeech, speech);
        feed(kRoom, room);
        session->micReleased();
        settle();
    }
};

} // namespace quendal::testing
