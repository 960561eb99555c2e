#pragma once
// Where the application's devices (SystemAudioDevices) get each microphone: the system's default
// input unless a maker has been put in place (tests feed takes from files through it). UI thread
// only.
#include <functional>
#include <memory>

namespace quendal {

class AudioInput;

namespace Microphones {

using Maker = std::function<std::shared_ptr<AudioInput>()>;

// A new input from the maker in place, else a QtAudioInput.
std::shared_ptr<AudioInput> make();
// An empty maker goes back to the system's microphone.
void setMaker(Maker maker);

} // namespace Microphones
} // namespace quendal
