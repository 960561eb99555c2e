/*
 * Turns race answers and phases into the fixed words used in log lines; a resolved phase also
 * carries whether it was right.
 */
#include "core/race/RaceEngineText.h"

namespace quendal {

std::string_view raceAnswerName(RaceEngine::Answer answer)
{
    switch (answer) {
    case RaceEngine::Answer::right: return "right";
    case RaceEngine::Answer::secondTry: return "secondTry";
    case RaceEngine::Answer::failed: return "failed";
    case RaceEngine::Answer::ignored: return "ignored";
    }
    // Reached only when the value matches no enumerator, so a stray value still gives a word.
    return "ignored";
}

std::string racePhaseName(RaceEngine::Phase phase)
{
    using Kind = RaceEngine::Phase::Kind;
    switch (phase.kind) {
    case Kind::idle: return "idle";
    case Kind::driving: return "driving";
    case Kind::task: return "task";
    case Kind::resolved: return phase.right ? "resolved(true)" : "resolved(false)";
    case Kind::penalty: return "penalty";
    case Kind::finished: return "finished";
    }
    return "idle";
}

} // namespace quendal
