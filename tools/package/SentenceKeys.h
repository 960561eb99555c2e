#pragma once
// How the app finds a pre-rendered sentence: the clip key of a sentence spoken by a voice, the
// voice chosen for a word, and the clip (key and level) of a vocabulary entry's example
// sentence. The package must store its sentence clips under exactly these keys.
#include <optional>
#include <string>
#include <string_view>

#include "core/vocabulary/VocabEntry.h"

namespace quendal::tools::SentenceKeys {

inline constexpr char kVulmo[] = "vulmo";
inline constexpr char kNerba[] = "nerba";

// SHA-256 of the text's UTF-8 bytes: an odd first byte speaks with vulmo, an even one with nerba.
std::string voiceFor(std::string_view text);

// The first 20 hexadecimal digits of SHA-256 over the voice name, a line feed and the text
// with its white space runs made single blanks and its ends trimmed.
std::string clipKey(std::string_view voice, std::string_view text);

// The entry's level as "A1" … "C1"; without one, from its frequency rank.
std::string levelOf(const VocabEntry &entry);

struct ExampleClip {
    std::string key;
    std::string level;
    std::string voice;
};

// The clip of the entry's example sentence, spoken by the voice of the word; none without
// an example.
std::optional<ExampleClip> exampleClip(std::string_view word, const VocabEntry &entry);

} // namespace quendal::tools::SentenceKeys
