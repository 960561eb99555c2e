#pragma once
// The practice screen's real outputs: the take's player, the scrubber, the system voice and the
// model store's reference library (any of them may be missing), and the header's Listen.
#include "app/practice/PracticeAudio.h"

namespace quendal {

class AudioPlayer;
class ReferenceLibrary;
class ReferenceSpeaker;
class ScrubPlayer;

class PracticeOutputs final : public PracticeAudio {
public:
    PracticeOutputs(AudioPlayer *player, ScrubPlayer *scrubber, ReferenceSpeaker *speaker, ReferenceLibrary *library);

    void stopPlayer() override;
    void stopSystemVoice() override;
    void endScrub() override;
    void stopReferencePlayback() override;
    void leaveSessionToRecorder() override;
    void playPrompt(const QString &text, double rate) override;
    bool promptPlaying() const override;
    void loadTake(const QString &path) override;

    // The header's Listen: the system voice stops, then the recorded reference plays, else the
    // system voice speaks the text.
    void playReference(const QString &text, double rate);
    // The library holds a clip or a speaker recording of the text.
    bool hasRecordedReference(const QString &text) const;

private:
    AudioPlayer *m_player;
    ScrubPlayer *m_scrubber;
    ReferenceSpeaker *m_speaker;
    ReferenceLibrary *m_library;
};

} // namespace quendal
