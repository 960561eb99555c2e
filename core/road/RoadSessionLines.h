#pragma once
// The road session's log lines, written whole without a level letter. A word in them comes
// already quoted by the caller: in single quotes, or as learner text in « » when the learner
// typed it.
#include <optional>
#include <string>
#include <string_view>

#include "core/road/RoadLevel.h"

namespace quendal::RoadSessionLines {

// "road: start level-A1 in lake (12 gates, assess, tempo 1.0×)".
std::string start(std::string_view levelId, std::string_view zone, std::size_t gates, bool assessable, float tempo);
// "road: recorder did not start (<state>)".
std::string recorderDidNotStart(std::string_view state);
// "road: paused at gate 3 (listening)" and "road: resume at gate 3 (-)": the gate counted from 1.
std::string paused(int index, std::optional<RoadPhase> pausedFrom);
std::string resumed(int index, std::optional<RoadPhase> pausedFrom);
// "road: armed for recall 'der Hund'".
std::string armedFor(RoadGateMode mode, std::string_view quotedAnswer);
// "road: armed 240 ms after the reference".
std::string armedAfterReference(double milliseconds);
// "voice: IPA for 'Hund'".
std::string voiceIpa(std::string_view quotedWord);
// "road: skip 'Hund' hearts left 2".
std::string skip(std::string_view quotedWord, int heartsLeft);
// "road: voice render failed for 'Hund', using live voice".
std::string renderFailed(std::string_view quotedWord);
// "road: selftest 'Hund' ʊ!o": the reference's own summary, "ok" when empty.
std::string selftest(std::string_view quotedWord, std::string_view summary);

// A playback rate as the start line shows it: 1.0, 0.75, 0.5.
std::string tempo(float rate);

} // namespace quendal::RoadSessionLines
