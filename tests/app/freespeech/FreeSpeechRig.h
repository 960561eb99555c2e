#pragma once
// A free speech screen's model over test devices: a file-fed microphone the test fills, silent
// outputs, a scripted recogniser (installed, answering "Ich heiße Anna" with times), a test
// voice, its own worker, a recording store in a temporary Application Support, and the app's time virtual.
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include <QTest>

#include "app/audio/AudioDevices.h"
#include "app/audio/AudioPlayer.h"
#include "app/audio/AudioRecorder.h"
#include "app/audio/voice/VoiceCatalog.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/time/AppTime.h"
#include "app/foundation/time/SerialQueue.h"
#include "app/freespeech/FreeSpeechEnvironment.h"
#include "app/speech/SpeechSettings.h"
#include "app/freespeech/FreeSpeechModel.h"
#include "app/speech/PackageTranscriber.h"
#include "tests/support/FakeAudioInput.h"
#include "tests/support/FakeAudioOutput.h"
#include "tests/support/FakeSpeechRecognizer.h"
#include "tests/support/FakeVoiceBackend.h"
#include "tests/support/TempAppEnvironment.h"

namespace quendal::testing {

// One file-fed microphone per recorder, the latest kept; outputs that play nowhere; a voice
// whose utterances end when the test says.
class FreeSpeechDevices final : public AudioDevices {
public:
    explicit FreeSpeechDevices(AppSettings &settings) : catalog(std::make_shared<VoiceCatalog>(settings, voice)) {}

    std::shared_ptr<AudioInput> input() override { return mic = std::make_shared<FakeAudioInput>(); }
    std::shared_ptr<AudioOutput> output() override { return std::make_shared<FakeAudioOutput>(); }
    std::shared_ptr<VoiceCatalog> voices() override { return catalog; }
    std::shared_ptr<Translator> translator() override { return nullptr; }

    std::shared_ptr<FakeAudioInput> mic;
    std::shared_ptr<FakeVoiceBackend> voice = std::make_shared<FakeVoiceBackend>();
    std::shared_ptr<VoiceCatalog> catalog;
};

// Half a second of silence, `seconds` of a voiced tone, half a second of silence, at 16 kHz.
inline std::vector<float> spokenTake(double seconds)
{
    std::vector<float> take(8000, 0.0f);
    const auto voiced = std::size_t(seconds * AudioRecorder::kSampleRate);
    for (std::size_t i = 0; i < voiced; ++i)
        take.push_back(0.3f * float(std::sin(2 * M_PI * 180 * double(i) / AudioRecorder::kSampleRate)));
    take.resize(take.size() + 8000, 0.0f);
    return take;
}

inline std::vector<SpeechRecognizer::Word> annaWords()
{
    return {{QStringLiteral("Ich"), 0.5, 0.8}, {QStringLiteral("heiße"), 0.9, 1.3}, {QStringLiteral("Anna"), 1.4, 1.9}};
}

struct FreeSpeechRig {
    FreeSpeechRig()
    {
        AppTime::install(env.sharedTime());
        recognizer->supported = SpeechRecognizer::Support::installed;
        recognizer->answer = annaWords();
        model.setEnv(&environment);
        model.appear();
    }
    ~FreeSpeechRig()
    {
        model.disappear();
        worker.drain();
        AppTime::install(nullptr);
    }

    PackageTranscriber &transcriber() { return *model.take()->transcriber(); }

    // Holds the button while the microphone hears `take`, then lets go.
    void record(const std::vector<float> &take)
    {
        model.startRecording();
        settle();
        ASSERT_EQ(model.take()->stage(), SpeakingStage::recording);
        devices.mic->setAudio(FakeAudioInput::floatFormat(16000, 1), take);
        devices.mic->deliverAll(1600);
        settle();
        model.finishRecording();
    }
    // Waits for the transcriptions under way.
    bool transcribed()
    {
        return QTest::qWaitFor([&] { return !transcriber().isTranscribing(); }, 10000);
    }
    // The listed record with that id.
    std::optional<SavedRecording> listed(const Uuid &id) const
    {
        for (const SavedRecording &r : store.recordings())
            if (r.id == id)
                return r;
        return std::nullopt;
    }

    TempAppEnvironment env;
    RecordingStore store{env.stores(), env.settings()};
    FreeSpeechDevices devices{env.settings()};
    SpeechSettings speech{env.settings(), nullptr};
    std::shared_ptr<FakeSpeechRecognizer> recognizer = std::make_shared<FakeSpeechRecognizer>();
    SerialQueue worker{QStringLiteral("test.freespeech")};
    FreeSpeechEnvironment environment{
        {store, devices, speech, env.settings(), [this] { return recognizer; }, LearnLanguage::de, &worker}};
    FreeSpeechModel model;
};

} // namespace quendal::testing
