#pragma once
// The speaker, as every player of the app reaches it: an output that pulls mono 32-bit float
// frames from a render function. Players build their sound in that function (segments, tempo,
// grains); the backend only carries it to the device. Tests use FakeAudioOutput, which renders
// on demand and keeps what was played.
#include <functional>

namespace quendal {

class AudioOutput {
public:
    // Fills `frames` samples at `out`; called on the output's audio thread (never while the
    // output is paused). It must not block: it may take a short lock, never wait for the UI.
    using Render = std::function<void(float *out, int frames)>;

    virtual ~AudioOutput() = default;

    // Starts pulling from `render` at `sampleRate` Hz, replacing an earlier render function and
    // rate. False when the device refuses; the output is then stopped.
    virtual bool start(int sampleRate, Render render) = 0;
    // Stops pulling until resume(); the render function and rate stay. No-op when not running.
    virtual void pause() = 0;
    // Pulls again after pause(); false when the device refuses.
    virtual bool resume() = 0;
    // Started and not paused.
    virtual bool isRunning() const = 0;
    // Started (running or paused).
    virtual bool isStarted() const = 0;
    virtual int sampleRate() const = 0;
};

} // namespace quendal
