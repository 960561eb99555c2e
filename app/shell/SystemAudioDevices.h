#pragma once
// The application's devices: the microphone through Microphones, outputs on the default audio
// device, the system voices of SystemVoices and the system's translator. Each keeps the seam
// tests already put fakes in through.
#include "app/audio/AudioDevices.h"

namespace quendal {

class SystemAudioDevices final : public AudioDevices {
public:
    std::shared_ptr<AudioInput> input() override;
    std::shared_ptr<AudioOutput> output() override;
    std::shared_ptr<VoiceCatalog> voices() override;
    std::shared_ptr<Translator> translator() override;

    // The process's one.
    static SystemAudioDevices &shared();
};

} // namespace quendal
