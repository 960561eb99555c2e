#pragma once
// Writing a stretch of a word's sounds: the letters of its phones, or the written syllable when
// the stretch is one of the word's syllables. Other screens use these to label what they play.
#include <string>
#include <string_view>
#include <vector>

#include "app/speech/PronunciationAssessor.h"
#include "core/visuals/SoundVisuals.h"

namespace quendal {

class SyllableSource;

using PhoneResults = std::vector<PronunciationAssessor::PhoneResult>;

// The text, trimmed of white space and line breaks, is not empty and holds no white space.
bool isSingleToken(std::string_view text);

// The phone classes of a word's results, in order.
std::vector<std::string> phoneClasses(const PhoneResults &phones);

// The German letters of the phones in `range`, without separators; empty for an empty range.
// A range reaching past the list is cut at its end.
std::string phoneLetters(const PhoneResults &phones, IndexRange range);

// The written syllable of `word` when `range` is exactly one of its vowel groups and the
// word's hyphenation gives as many syllables as it has groups; the phone letters of the range
// otherwise, also while `syllables` is null or not ready.
std::string syllableText(std::string_view word, const PhoneResults &phones, IndexRange range,
                         const SyllableSource *syllables);

} // namespace quendal
