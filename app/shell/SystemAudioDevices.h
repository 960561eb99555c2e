#pragma once
// The application's devices: the microphone through Microphones, outputs on the default audio
// device, the system voices of SystemVoices and the system's translator. Each keeps the seam
// tests already put fakes in through.
#include "app/audio/AudioDevices.h"

namespace quendal {

class AppSettings;

class SystemAudioDevices final : public AudioDevices {
public:
    // The voices read the learner's choice from `settings`, which must outlive these devices.
    explicit SystemAudioDevices(AppSettings &settings) : m_settings(settings) {}

    std::shared_ptr<AudioInput> input() override;
    std::shared_ptr<AudioOutput> output() override;
    std::shared_ptr<VoiceCatalog> voices() override;
    std::shared_ptr<Translator> translator() override;

private:
    AppSettings &m_settings;
};

} // namespace quendal
