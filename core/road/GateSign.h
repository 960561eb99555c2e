#pragma once
// What a gate of the road scene shows, by its place relative to the car's gate: the sign's key
// (word or translation, article, second line, badge) and the barrier's angle.
#include <optional>

#include "core/road/RoadSceneState.h"
#include "core/road/SignKey.h"

namespace quendal {

enum class GateRole { ahead, passed, current };

GateRole gateRole(int gate, int currentIndex);
// The answer may be shown: always on passed gates; on the current one once revealed or passed.
bool gateRevealed(GateRole role, const RoadSceneState &s);
// The status symbol of a sign in `role` (for the current gate, by the phase).
std::optional<SignBadge> gateBadge(GateRole role, const RoadSceneState &s, RoadGateMode mode, bool revealed);
// The sign of gate `gate` in `role`.
SignKey gateSignKey(int gate, GateRole role, const RoadSceneState &s);
// The barrier's angle in degrees at time `t`: up (80) on passed gates, down (0) ahead; the
// current gate swings up over 0.6 s from its opening, overshooting a little.
double barrierAngle(GateRole role, const RoadSceneState &s, double t);

} // namespace quendal
