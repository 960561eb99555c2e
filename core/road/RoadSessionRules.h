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
// A held take starts this long before the press, and counts when longer than the shortest hold.
inline constexpr double kHoldLead = 0.2;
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

// The start of a held take pressed at recorder time `pressedAt`: 0.2 s earlier, never below 0.
double holdStart(double pressedAt);
// A hold from `from` to `releasedAt` is assessed only when longer than 0.35 s (a recorder
// restarted during the hold gives a release before the start: too short).
bool holdIsTake(double from, double releasedAt);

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
