#pragma once
// What a screen asks of its speaking turn, fixed when the screen makes it: the limits of the
// quality gate every take passes, and what a take that passes is for (the model's assessment, or
// only to be heard). A value made by create(), which refuses a set that could not work, so a
// turn never holds one.
#include "core/audio/QualityThresholds.h"

namespace quendal {

// What a take that passes the quality gate is for.
enum class SpeakingTurnJudge {
    assessment, // the phoneme model judges it
    listenOnly, // that it was said is enough: no model runs, and none is waited for
    // The screen scores a passed take itself (from SpeakingTurn::take()): the turn waits for and
    // runs no model, as for listenOnly.
    byScreen,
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

    const QualityThresholds &quality() const { return m_quality; }
    SpeakingTurnJudge judge() const { return m_judge; }
    bool listenOnly() const { return m_judge == SpeakingTurnJudge::listenOnly; }
    // The turn itself runs the model on a passed take (and waits for it).
    bool runsModel() const { return m_judge == SpeakingTurnJudge::assessment; }

    bool operator==(const SpeakingTurnSettings &) const = default;

private:
    SpeakingTurnSettings(QualityThresholds quality, SpeakingTurnJudge judge) : m_quality(quality), m_judge(judge) {}

    QualityThresholds m_quality;
    SpeakingTurnJudge m_judge;
};

} // namespace quendal
