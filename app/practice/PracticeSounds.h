#pragma once
// The rules over a take's sounds that the assessment, the result stage and the band share:
// the take-wide sound list (every word's phones in word order), band frames, softening by the
// reference's own verdicts, the band markers, the recording's verdict and word spans, the
// syllable to drill and the sound under a tapped frame.
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "app/foundation/stores/SavedRecording.h"
#include "app/speech/PronunciationAssessor.h"
#include "app/speech/views/RibbonMarker.h"
#include "core/visuals/SoundVisuals.h"

namespace quendal::PracticeSounds {

using WordResults = std::vector<PronunciationAssessor::WordResult>;
using Phones = std::vector<PronunciationAssessor::PhoneResult>;

// One band frame.
inline constexpr double kFrameSeconds = 0.02;

// The frame a time in seconds falls in, counted from `offset`. Times are frame indices times
// 0.02 s, so a time a hair below a frame boundary (29 × 0.02 ÷ 0.02 = 28.999…) is that frame.
int bandFrame(double seconds, int offset);

// Every word's phones in word order; words without phones add none.
Phones soundList(const WordResults &results);
// Where each word with phones begins in soundList(results).
std::vector<std::size_t> wordStarts(const WordResults &results);

// The learner's words with each sound adjusted by the same sound of the reference, walking the
// reference along the words; words without phones stay as they are. `reference` holds one
// phone per learner sound.
WordResults softened(const WordResults &results, const Phones &reference);

// One marker per sound of the take, numbered take-wide, on the live band that starts at frame
// `liveOffset` of the take.
std::vector<RibbonMarker> markers(const WordResults &results, int liveOffset);

// The recording's verdict: "flagged" when a word is flagged, "fine" when the take has sounds and
// every word is fine, "uncertain" otherwise (a take without sounds was not really assessed).
std::string recordingVerdict(const WordResults &results);
// One span per word with phones: its first phone's start to its last phone's end.
std::vector<SavedRecording::WordSpan> wordSpans(const WordResults &results);
// "Hund=fine Katze=flagged".
QString verdictList(const WordResults &results);

// The syllable that holds the first flagged sound; none without a flagged sound or when no
// syllable holds it (later flagged sounds are not tried).
std::optional<IndexRange> drillRange(const Phones &sounds);

// The take-wide index of the sound under a tapped band frame: the last sound that starts at or
// before it, else the first; none without sounds.
std::optional<std::size_t> tappedSound(const Phones &sounds, int frame, int liveOffset);

} // namespace quendal::PracticeSounds
