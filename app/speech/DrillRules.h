#pragma once
// The syllable drill's rules over phone results: which sound is in focus, the stretch of the
// reference that holds the syllable, the correction of a take by the reference, whether a take
// passes, and the drill's log line. Pure; the road's gate session uses adjustedByReference too.
#include <cstddef>
#include <optional>

#include <QString>

#include "app/speech/views/SoundRowText.h"

namespace quendal::DrillRules {

// The reference cut starts this long before the syllable's first sound and ends this long after
// its last, and is never shorter than this many samples (0.1 s at 16 kHz).
inline constexpr double kLeadIn = 0.08;
inline constexpr double kLeadOut = 0.12;
inline constexpr std::size_t kShortestCut = 1600;

// Samples [first, end) of the reference.
struct SampleSpan {
    std::size_t first = 0;
    std::size_t end = 0;

    bool operator==(const SampleSpan &) const = default;
};

// The first flagged phone of `range` in `phones`, else the range's first phone.
std::size_t focusIndex(const PhoneResults &phones, IndexRange range);

// The samples of a reference of `count` samples that hold the syllable `range`, with `spans` the
// reference's own phones (one per phone of the take); none when the cut would be empty.
std::optional<SampleSpan> syllableCut(const PhoneResults &spans, IndexRange range, std::size_t count);

// The learner's phones corrected position by position by the same phones judged on the
// reference; as long as the shorter list.
PhoneResults adjustedByReference(const PhoneResults &learner, const PhoneResults &reference);

// A take passes when its phone at `position` (the focus counted from the syllable's first
// phone) is not flagged; a take too short for it passes only when none of its phones is
// flagged. A take without phones did not hear the syllable: it never passes.
bool passes(const PhoneResults &take, std::size_t position);

// "drill '<word>' «<syllable>» -> ok [t:fine a:flagged]": the word in single quotes and the
// syllable as learner text, so the problem report hides both.
QString logLine(const QString &word, const QString &syllable, bool passed, const PhoneResults &take);

} // namespace quendal::DrillRules
