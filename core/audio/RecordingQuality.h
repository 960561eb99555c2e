#pragma once
// The verdict on a take and the learner's message for it.
#include <string_view>

namespace quendal {

enum class RecordingQuality { ok, noSpeech, tooQuiet, tooLoud, tooNoisy, cutOffStart, cutOffEnd, tooShort };

// The English message shown to the learner; it doubles as the string-catalog key.
std::string_view message(RecordingQuality q);

// The case name ("ok", "noSpeech", …), the form stored with a recording.
std::string_view caseName(RecordingQuality q);

} // namespace quendal
