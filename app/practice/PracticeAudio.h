#pragma once
// What the practice recording asks of the screen's outputs: silencing the take's player, the
// system voice, the scrubbing and the reference playback one by one (callers keep an order),
// handing the audio session to the recorder, playing the reference as a prompt and loading a
// stored take for playback. PracticeOutputs is the real one; tests fake it.
#include <QString>

namespace quendal {

class PracticeAudio {
public:
    virtual ~PracticeAudio() = default;

    virtual void stopPlayer() = 0;
    virtual void stopSystemVoice() = 0;
    virtual void endScrub() = 0;
    // The reference library's player stops, it is no longer playing, its ticker stops.
    virtual void stopReferencePlayback() = 0;
    // The reference library and the system voice leave the audio session to the recorder.
    virtual void leaveSessionToRecorder() = 0;
    // Plays the reference of `text` at `rate`: the recorded reference, else the system voice.
    virtual void playPrompt(const QString &text, double rate) = 0;
    // The prompt (reference or system voice) is still sounding.
    virtual bool promptPlaying() const = 0;
    // Opens the stored take for playback; throws when the file cannot be opened.
    virtual void loadTake(const QString &path) = 0;
};

} // namespace quendal
