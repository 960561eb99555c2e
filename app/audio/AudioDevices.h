#pragma once
// Where screens get their devices: a new microphone input, a new sound output, the system voices
// and the translator of the learner's own words. The application's factory hands out the
// system's; tests give their own. UI thread only.
#include <memory>

namespace quendal {

class AudioInput;
class AudioOutput;
class Translator;
class VoiceCatalog;

class AudioDevices {
public:
    virtual ~AudioDevices() = default;

    // A new input on the microphone, for one recorder.
    virtual std::shared_ptr<AudioInput> input() = 0;
    // A new output on the speaker, for one player.
    virtual std::shared_ptr<AudioOutput> output() = 0;
    // The installed voices of the system voice, the same for every screen.
    virtual std::shared_ptr<VoiceCatalog> voices() = 0;
    virtual std::shared_ptr<Translator> translator() = 0;
};

} // namespace quendal
