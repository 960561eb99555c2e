#pragma once
// The limits of the speaking turn that hears a gate's takes.
#include "app/speech/turn/SpeakingTurnSettings.h"

namespace quendal {

// The standard limits, shaped for a gate's short words; a level that is not `assessable` needs
// its take only heard, and the turn runs no model for it.
SpeakingTurnSettings roadTurnSettings(bool assessable);

} // namespace quendal
