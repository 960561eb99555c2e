/*
 * Answers what a road session does on a pause, a resume, a hands-free switch, a window change or
 * an audio event, and computes its level meter. No state is kept here: the caller passes in the
 * phase, the phase a pause began in and the meter's last values, then acts on the answer. The
 * meter takes two steps, smoothedMeter first and meterToShow on its result.
 */
#include "core/road/RoadSessionRules.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace quendal::RoadSessionRules {

PauseAction pauseAction(RoadPhase phase)
{
    switch (phase) {
    case RoadPhase::idle:
    case RoadPhase::waiting:
        return PauseAction::startAfresh;
    case RoadPhase::paused:
    case RoadPhase::finished:
        return PauseAction::nothing;
    default:
        return PauseAction::pauseRun;
    }
}

ResumeStep resumeStep(std::optional<RoadPhase> pausedFrom)
{
    if (!pausedFrom)
        return ResumeStep::presentGate;
    switch (*pausedFrom) {
    case RoadPhase::driving:
        return ResumeStep::resumeDrive;
    case RoadPhase::passed:
        return ResumeStep::driveOn;
    case RoadPhase::decide:
        return ResumeStep::showDecision;
    default:
        return ResumeStep::presentGate;
    }
}

bool canHearAgain(RoadPhase phase)
{
    switch (phase) {
    case RoadPhase::announcing:
    case RoadPhase::armed:
    case RoadPhase::listening:
    case RoadPhase::blocked:
    case RoadPhase::note:
    case RoadPhase::decide:
        return true;
    default:
        return false;
    }
}

AutoListenMove autoListenMove(bool on, RoadPhase phase, bool holding, bool drillActive)
{
    // A hold or a running drill comes before the switch: the gate stays as it is, whatever the
    // phase.
    if (holding || drillActive)
        return AutoListenMove::none;
    if (!on && phase == RoadPhase::listening)
        return AutoListenMove::disarm;
    if (on && phase == RoadPhase::armed)
        return AutoListenMove::rearm;
    return AutoListenMove::none;
}

bool pausesRoad(WindowState state)
{
    return state == WindowState::minimised || state == WindowState::hidden || state == WindowState::suspended;
}

bool wordsAreLearnerText(const RoadLevelKind &kind)
{
    return std::holds_alternative<RoadKind::Mine>(kind) || std::holds_alternative<RoadKind::Custom>(kind) ||
           std::holds_alternative<RoadKind::Review>(kind);
}

double smoothedMeter(double smoothed, double levelDBFS)
{
    const double x = (levelDBFS - kMeterFloorDBFS) / kMeterSpanDB;
    // A NaN level counts as silence; let through, it would stay in the smoothed value for good. At
    // −30 dBFS x is 20 / 40 = 0.5, so a meter at 0 moves to 0.45 · 0.5 = 0.225.
    const double level = std::isnan(x) ? 0.0 : std::clamp(x, 0.0, 1.0);
    return kMeterNew * level + (1 - kMeterNew) * smoothed;
}

std::optional<double> meterToShow(double smoothed, double shown)
{
    const bool silent = smoothed < kMeterSilent;
    // Silence overrides the step limit, or the meter would hang just above 0: with 0.03 shown and
    // 0.015 smoothed the change is under 0.04, yet 0 is returned.
    if (std::abs(smoothed - shown) < kMeterStep && !(silent && shown != 0))
        return std::nullopt;
    const double value = silent ? 0.0 : smoothed;
    if (value == shown)
        return std::nullopt;
    return value;
}

bool interruptionPauses(unsigned type) { return type == 1; }

bool routeChangePauses(unsigned reason) { return reason == 1 || reason == 2; }

} // namespace quendal::RoadSessionRules
