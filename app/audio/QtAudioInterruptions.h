#pragma once
// Interruptions on this platform: the sound server restarting, the device of a stream going away,
// or the stream failing otherwise. Each stream of the app that is watched reports when it stops
// with an error nobody asked for (QtAudioInput's capture, QtAudioOutput's sink); the first such
// loss begins an interruption. Its end is found by opening the default input again every
// kProbeInterval until that works.
//
// What this cannot see:
// - A suspended device (`pactl suspend-source`): Qt 6.4's PulseAudio streams report nothing, the
//   capture just stops delivering. The speaking turn's microphone watchdog catches that as a stall.
// - Another stream taking the device: the sound server mixes and shares, nothing is taken away.
// - A sound server that comes back late: Qt 6.4 reconnects once, three seconds after losing it, so
//   a server back later is not reached again by this process and the interruption never ends.
//   The road does not resume on an end anyway.
#include <functional>

#include "app/audio/AudioInterruptions.h"
#include "app/foundation/time/Scheduler.h"

namespace quendal {

class AudioInput;
class AudioOutput;

class QtAudioInterruptions final : public AudioInterruptions {
    Q_OBJECT
public:
    // Opens the default input briefly; true when it captures.
    using Probe = std::function<bool()>;
    static constexpr Scheduler::Duration kProbeInterval{500};

    // A null scheduler is the application's; an empty probe is defaultInputOpens.
    explicit QtAudioInterruptions(Scheduler *scheduler = nullptr, Probe probe = {}, QObject *parent = nullptr);

    // Watches a stream of the app for the rest of this object's life (or the stream's). An output
    // that is no QtAudioOutput has no losses to report.
    void watch(AudioInput &input);
    void watch(AudioOutput &output);

    bool interrupted() const override { return m_interrupted; }

    static bool defaultInputOpens();

private:
    void streamLost();
    void probe();

    Scheduler &m_scheduler;
    Probe m_probe;
    ScheduledJob m_probing;
    bool m_interrupted = false;
};

} // namespace quendal
