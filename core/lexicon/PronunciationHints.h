#pragma once
// Short advice for an expected sound that was heard as another one. The texts are English
// string-catalog keys; the screens localise them.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quendal::PronunciationHints {

struct Hint {
    std::string_view expected; // phone class that should have been spoken
    std::string_view heard;    // phone class that was heard instead
    std::string_view text;
};

// Every (expected, heard) pair with advice; no pair appears twice.
std::span<const Hint> table();

// The advice for this exact pair (canonically equivalent spellings match), or none.
std::optional<std::string> hint(std::string_view expected, std::string_view heard);

} // namespace quendal::PronunciationHints
