#pragma once
// The road session's log lines, written whole without a level letter. A word in them comes
// already quoted by the caller: in single quotes, or as learner text in « » when the learner
// typed it.
#include <optional>
#include <string>
#include <string_view>

#include <vector>

#include "core/road/RoadLevel.h"
#include "core/road/TakePhone.h"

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

// "road: 'Hund' quality tooQuiet (0.80 s, level -47 dBFS)": a take of bad quality.
std::string quality(std::string_view quotedWord, std::string_view quality, double seconds, double speechLevelDBFS);
// "road: level-A1 gate 2 'Hund' heard (0.80 s)": a take on a road that is not assessed.
std::string heard(std::string_view levelId, int index, std::string_view quotedWord, double seconds);
// "road: 'Hund' assessment failed".
std::string assessmentFailed(std::string_view quotedWord);
// "road: 'der Hund' article heard 'die'".
std::string articleHeard(std::string_view quotedAnswer, std::string_view article);
// "road: level-A1 gate 2 'Hund' 0.80 s -> blocked ʊ [h:fine(-0.2) ʊ:flagged(-6.1) n:fine t:fine] in 0.35 s".
std::string verdict(std::string_view levelId, int index, std::string_view quotedWord, double seconds, bool passed,
                    std::string_view flaggedSound, const std::vector<TakePhone> &phones, double jobSeconds);
// "road: 'Hund' nothing heard (noise -61 dBFS)".
std::string nothingHeard(std::string_view quotedWord, double noiseDBFS);
// "road: soft pass 'Hund' after 3 tries".
std::string softPass(std::string_view quotedWord, int tries);
// "road: drill 'Hund' syllable hʊ -> again [h:fine ʊ:flagged]": empty brackets without a result.
std::string drill(std::string_view quotedWord, const std::vector<std::string> &classes, bool passed,
                  const std::optional<std::vector<TakePhone>> &result);
// "road: microphone stalled in listening (recorder recording, recoveries 0)".
std::string microphoneStalled(RoadPhase phase, std::string_view recorderState, int recoveries);
// "road: interruption" and "road: audio route changed (2)".
std::string interruption();
std::string routeChanged(unsigned reason);
// "road: level-A1 finished, stars 2, skips 1, best streak 4".
std::string finished(std::string_view levelId, int stars, int skips, int bestStreak);

// A playback rate as the start line shows it: 1.0, 0.75, 0.5.
std::string tempo(float rate);

} // namespace quendal::RoadSessionLines
