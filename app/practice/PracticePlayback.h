#pragma once
// What the result stage and the voice band ask of the screen's outputs beyond the recording's
// needs: spans of the take, the reference of the text or a stretch of it, the system voice, the
// scrubber, and where the take and the reference are while they play. PracticeOutputs is the
// real one; tests fake it.
#include <optional>
#include <vector>

#include <QString>

#include "app/practice/PracticeAudio.h"

namespace quendal {

class PracticePlayback : public PracticeAudio {
public:
    // Plays seconds [from, to] of the take once, padded.
    virtual void playTake(double from, double to) = 0;
    virtual bool takePlaying() const = 0;
    // Seconds into the take while it plays.
    virtual std::optional<double> takeTime() const = 0;

    // The phone spans of the text's reference clip, in seconds of the clip; none without a clip
    // or without spans.
    virtual std::optional<std::vector<std::pair<double, double>>> referenceSpans(const QString &text) const = 0;
    // Plays seconds [from, to] of the text's recorded reference (widened by the library); false
    // when nothing plays.
    virtual bool playReferenceStretch(const QString &text, double from, double to, double rate) = 0;
    // Seconds into the recorded reference while it plays.
    virtual std::optional<double> referenceTime() const = 0;
    // The system voice speaks the text, without a pronunciation hint.
    virtual void speak(const QString &text, double rate) = 0;

    // A drag on the band begins with these samples; then it moves to a time in them.
    virtual void scrubSamples(std::vector<float> samples) = 0;
    virtual void scrubTo(double seconds) = 0;
};

} // namespace quendal
