#pragma once
// The road session's decisions that need no device: what a pause, a resume, a hold, a change of
// hands-free listening and a change of the window do to a road, by the game's phase, and the
// session's timings. The session (app/road/session) carries them out.
#include <optional>
#include <string>

#include "core/road/RoadLevel.h"

namespace quendal::RoadSessionRules {

// Recorder time is the samples held divided by this.
inline constexpr double kRecorderRate = 16000;
// A recall or article gate arms this long after its announcement.
inline constexpr double kRecallArmDelay = 0.9;
// The reference is waited for at most this long, looked at this often.
inline constexpr double kReferenceCap = 6.0;
inline constexpr double kReferencePoll = 0.015;
// A held take (which the speaking turn starts 0.2 s before the press) counts when longer than
// this: a press of more than 0.15 s, so that a quick short word at a gate is a take.
inline constexpr double kShortestHold = 0.35;
// After a skip the car waits this long before driving on.
inline constexpr double kSkipPause = 0.6;

// Ambience level and fade of each moment of the gate cycle.
struct Ambience {
    float level;
    double fade;
};
inline constexpr Ambience kDriveAmbience{1.0f, 0.35};
inline constexpr Ambience kAnnounceAmbience{0.0f, 0.2};
inline constexpr Ambience kArmAmbience{0.0f, 0.1};
inline constexpr Ambience kSkipAmbience{0.8f, 0.35};
inline constexpr Ambience kDecisionAmbience{0.5f, 0.35};
inline constexpr Ambience kOpenAmbience{0.8f, 0.6};
inline constexpr Ambience kBlockedAmbience{0.35f, 0.35};

// ---- Listening
// The meter maps −50 dBFS … −10 dBFS to 0 … 1 and follows 0.45 of each new level; it shows a
// change of at least 0.04 and falls to exactly 0 below 0.02.
inline constexpr double kMeterFloorDBFS = -50;
inline constexpr double kMeterSpanDB = 40;
inline constexpr double kMeterNew = 0.45;
inline constexpr double kMeterStep = 0.04;
inline constexpr double kMeterSilent = 0.02;
// The detector hears chunks from this long after arming (the arming's own click comes before).
inline constexpr double kUnfedLead = 0.2;

// The smoothed meter after a chunk of `levelDBFS`.
double smoothedMeter(double smoothed, double levelDBFS);
// The meter value to show after smoothing to `smoothed` while `shown` is shown; none when the
// change is too small to show.
std::optional<double> meterToShow(double smoothed, double shown);

// ---- Watchdog (the speaking turn's, every 0.5 s, a stall after 1.5 s without a chunk)
// Restarts of the microphone before a stall pauses the road instead.
inline constexpr int kStallRestarts = 1;
// The platform's audio-session values that pause a running road: an interruption that began,
// a device that came or went.
bool interruptionPauses(unsigned type);
bool routeChangePauses(unsigned reason);

// ---- After a take
inline constexpr double kNoteSeconds = 1.6;
// The note that leads to the decision panel.
inline constexpr int kNotesBeforeDecision = 2;
inline constexpr double kBlockedPause = 1.4;
// The failed try that lets the learner through.
inline constexpr int kSoftPassTries = 3;
inline constexpr double kSoftPassPause = 1.4;
inline constexpr double kOpenPause = 0.95;
// A gate passed from the sign alone: the reference after this, the drive after this.
inline constexpr double kBeforeAnswerVoice = 0.5;
inline constexpr double kAfterAnswerVoice = 0.4;
// The syllable drill: its arming after the syllable, the pauses after a passed and a failed
// attempt (back to the whole word, or the syllable again), and after nothing heard.
inline constexpr double kDrillArmDelay = 0.2;
inline constexpr double kDrillPassedPause = 1.2;
inline constexpr double kDrillBackPause = 0.8;
inline constexpr double kDrillAgainPause = 1.0;
inline constexpr double kDropTakePause = 0.3;
// Drill attempts at a gate before a failed one goes back to the whole word.
inline constexpr int kDrillAttempts = 2;

// What RoadSession::pause() does in a phase.
enum class PauseAction {
    pauseRun,     // a running road: audio off, the game frozen
    startAfresh,  // not started yet (idle, waiting): audio off, the next begin() starts anew
    nothing,      // paused or finished already
};
PauseAction pauseAction(RoadPhase phase);

// How a paused road goes on, by the phase it was paused in.
enum class ResumeStep {
    resumeDrive,   // the car drives on from where it stood
    driveOn,       // the gate was open: drive to the next one
    showDecision,  // the decision panel again, microphone off
    presentGate,   // the gate is announced and armed afresh
};
ResumeStep resumeStep(std::optional<RoadPhase> pausedFrom);

// "Hear again" acts only while the learner stands at a gate.
bool canHearAgain(RoadPhase phase);

// What switching hands-free listening does to the current gate.
enum class AutoListenMove {
    none,
    disarm, // listening → armed: the gate waits for hold-to-talk
    rearm,  // armed → armed again with listening
};
AutoListenMove autoListenMove(bool on, RoadPhase phase, bool holding, bool drillActive);

// The window and application as the platform reports them.
enum class WindowState {
    active,    // shown, not minimised, focused
    focusLost, // shown but another window has the focus
    minimised,
    hidden,
    suspended,
};
// Whether that state pauses a running road: losing the focus alone does not.
bool pausesRoad(WindowState state);

// Whether the road's words were typed by the learner (own words, own roads, the review of
// them), so the log wraps them as learner text.
bool wordsAreLearnerText(const RoadLevelKind &kind);

} // namespace quendal::RoadSessionRules
