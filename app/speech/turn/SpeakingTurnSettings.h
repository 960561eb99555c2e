#pragma once
// What a screen asks of its speaking turn, fixed when the screen makes it: the limits of the
// quality gate every take passes, what a take that passes is for (the model's assessment, only
// to be heard, the screen's own recogniser, or the screen's own scoring), whether the microphone
// stays warm after a take, the shortest hold, whether a capture waits for a loading model, how
// long after arming the hands-free trigger starts hearing, and what the watchdog watches and how
// often it restarts the microphone. A value made by create() and the checked with… copies, which
// refuse a set that could not work, so a turn never holds one.
#include "app/speech/turn/SpeakCapture.h"
#include "core/audio/QualityThresholds.h"

namespace quendal {

// What a take that passes the quality gate is for.
enum class SpeakingTurnJudge {
    assessment, // the phoneme model judges it
    listenOnly, // that it was said is enough: no model runs, and none is waited for
    // The screen's own recogniser hears it (free speech, spelling): they transcribe the take and
    // show its words, never a verdict per sound, so no phoneme model runs and none is waited for.
    recognition,
    // The screen scores a passed take itself (from SpeakingTurn::take()): the turn waits for and
    // runs no model, as for listenOnly.
    byScreen,
};

// What becomes of the microphone when a take ends.
enum class SpeakingTurnMicrophone {
    keptWarm, // it records on, so the next take starts at once
    // Stopped, its audio session given back to other apps: the free speech and spelling screens,
    // where each take is a press of its own and the buffer then holds that take alone.
    releasedAfterTake,
};

// What the watchdog watches for a microphone that stopped sending chunks.
enum class SpeakingTurnWatch {
    handsFree, // a hands-free capture while it listens
    // Also a hold and the wait for the press (SpeakingTurn::waitForPress()): for a screen whose
    // learner speaks into a live microphone with the button up or held.
    everyCapture,
};

// How the watchdog counts its microphone restarts against the settings' most.
enum class SpeakingTurnRestarts {
    perCapture, // every arming may restart the microphone the most times again
    // Across captures, until the screen forgives them (SpeakingTurn::forgiveRestarts()).
    untilForgiven,
};

class SpeakingTurnSettings {
public:
    // Throws std::invalid_argument when the limits would pass an empty take (no shortest take),
    // ask for less than no active speech or for more than the shortest take holds, or allow
    // clipping on every sample.
    static SpeakingTurnSettings create(QualityThresholds quality, SpeakingTurnJudge judge,
                                       SpeakingTurnMicrophone microphone = SpeakingTurnMicrophone::keptWarm);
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
    // A copy whose hands-free trigger hears the chunks only from `seconds` after arming. Throws
    // std::invalid_argument for a lead that is negative, not a number, or reaches the trigger's
    // time-out, which would leave nothing to hear.
    SpeakingTurnSettings withFeedLead(double seconds) const;
    // A copy whose watchdog watches `watch`, restarts a stalled microphone at most `restarts`
    // times, counted `counted`, and then ends the capture as micFailed. Throws
    // std::invalid_argument for a negative count.
    SpeakingTurnSettings withWatchdog(SpeakingTurnWatch watch, int restarts, SpeakingTurnRestarts counted) const;

    const QualityThresholds &quality() const { return m_quality; }
    SpeakingTurnJudge judge() const { return m_judge; }
    bool listenOnly() const { return m_judge == SpeakingTurnJudge::listenOnly; }
    // The phoneme model judges a take: only then is it waited for and run.
    bool needsModel() const { return m_judge == SpeakingTurnJudge::assessment; }
    SpeakingTurnMicrophone microphone() const { return m_microphone; }
    // A held span of this many seconds or less is too short to judge (holdHint).
    double shortestHold() const { return m_shortestHold; }
    // A capture waits for a model that is still loading before it listens.
    bool waitsForModel() const { return m_waitsForModel; }
    // Seconds after arming before the hands-free trigger hears a chunk (0.1 unless set).
    double feedLead() const { return m_feedLead; }
    SpeakingTurnWatch watch() const { return m_watch; }
    // Restarts of a stalled microphone before the capture ends as micFailed (3 unless set).
    int mostRestarts() const { return m_mostRestarts; }
    SpeakingTurnRestarts restartsCounted() const { return m_restartsCounted; }

    bool operator==(const SpeakingTurnSettings &) const = default;

private:
    SpeakingTurnSettings(QualityThresholds quality, SpeakingTurnJudge judge, SpeakingTurnMicrophone microphone)
        : m_quality(quality), m_judge(judge), m_microphone(microphone)
    {
    }

    QualityThresholds m_quality;
    SpeakingTurnJudge m_judge;
    SpeakingTurnMicrophone m_microphone;
    double m_shortestHold = double(SpeakCapture::kShortestHoldSamples) / 16000;
    bool m_waitsForModel = true;
    double m_feedLead = SpeakCapture::kUnfedLead;
    SpeakingTurnWatch m_watch = SpeakingTurnWatch::handsFree;
    int m_mostRestarts = SpeakCapture::kMaxRestarts;
    SpeakingTurnRestarts m_restartsCounted = SpeakingTurnRestarts::perCapture;
};

} // namespace quendal
