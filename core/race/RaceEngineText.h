#pragma once
// The race engine's answers and phases as the round's log lines print them.
#include <string>
#include <string_view>

#include "core/race/RaceEngine.h"

namespace quendal {

// "right", "secondTry", "failed", "ignored".
std::string_view raceAnswerName(RaceEngine::Answer answer);
// "idle", "driving", "task", "resolved(true)", "resolved(false)", "penalty", "finished".
std::string racePhaseName(RaceEngine::Phase phase);

} // namespace quendal
