#pragma once
// What a screen asks of its speaking turn, fixed when the screen makes it: the limits of the
// quality gate every take passes, and what a take that passes is for (the model's assessment, or
// only to be heard). A value made by create(), which refuses a set that could not work, so a
// turn never holds one.
#include "app/speech/turn/SpeakCapture.h"
#include "core/audio/QualityThresholds.h"

namespace quendal {

// What a take that passes the quality gate is for.
enum class SpeakingTurnJudge {
    assessment, // the phoneme model judges it
    listenOnly, // that it was said is enough: no model runs, and none is waited for
};

class SpeakingTurnSettings {
public:
    // Throws std::invalid_argument when the limits would pass an empty take (no shortest take),
    // ask for less than no active speech or for more than the shortest take holds, or allow
    // clipping on every sample.
    static SpeakingTurnSettings create(QualityThresholds quality, SpeakingTurnJudge judge);
    // The standard limits and the model's assessment: the set of every screen that judges its
    // takes as the word check of lessons, dialogs and races does.
    static SpeakingTurnSettings standard();

    // A copy whose held take counts only when longer than `seconds`, the 0.2 s before the press
    // included. Throws std::invalid_argument for a span no longer than that lead, which would
    // make a mere tap a take.
    SpeakingTurnSettings withShortestHold(double seconds) const;
    // A copy that captures at once and tells at the take (noModel) when the model is missing,
    // instead of waiting for it before it listens.
    SpeakingTurnSettings withoutModelWait() const;

    const QualityThresholds &quality() const { return m_quality; }
    SpeakingTurnJudge judge() const { return m_judge; }
    bool listenOnly() const { return m_judge == SpeakingTurnJudge::listenOnly; }
    // A held span of this many seconds or less is too short to judge (holdHint).
    double shortestHold() const { return m_shortestHold; }
    // A capture waits for a model that is still loading before it listens.
    bool waitsForModel() const { return m_waitsForModel; }

    bool operator==(const SpeakingTurnSettings &) const = default;

private:
    SpeakingTurnSettings(QualityThresholds quality, SpeakingTurnJudge judge) : m_quality(quality), m_judge(judge) {}

    QualityThresholds m_quality;
    SpeakingTurnJudge m_judge;
    double m_shortestHold = double(SpeakCapture::kShortestHoldSamples) / 16000;
    bool m_waitsForModel = true;
};

} // namespace quendal
