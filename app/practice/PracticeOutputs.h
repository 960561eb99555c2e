#pragma once
// The practice screen's real outputs: the take's player, the scrubber, the system voice and the
// model store's reference library (any of them may be missing), the header's Listen, and the
// spans, stretches and scrubbing of the result stage and the band.
#include "app/practice/PracticePlayback.h"

namespace quendal {

class AudioPlayer;
class ReferenceLibrary;
class ReferenceSpeaker;
class ScrubPlayer;

class PracticeOutputs final : public PracticePlayback {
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

    void playTake(double from, double to) override;
    bool takePlaying() const override;
    std::optional<double> takeTime() const override;
    std::optional<std::vector<std::pair<double, double>>> referenceSpans(const QString &text) const override;
    bool playReferenceStretch(const QString &text, double from, double to, double rate) override;
    std::optional<double> referenceTime() const override;
    void speak(const QString &text, double rate) override;
    void scrubSamples(std::vector<float> samples) override;
    void scrubTo(double seconds) override;

    // The header's Listen: the system voice stops, then the recorded reference plays, else the
    // system voice speaks the text.
    void playReference(const QString &text, double rate);
    // The library holds a clip or a speaker recording of the text.
    bool hasRecordedReference(const QString &text) const;
    // That recording was rendered by a speech engine, not spoken by a person.
    bool referenceIsSynthetic(const QString &text) const;

private:
    AudioPlayer *m_player;
    ScrubPlayer *m_scrubber;
    ReferenceSpeaker *m_speaker;
    ReferenceLibrary *m_library;
};

} // namespace quendal
