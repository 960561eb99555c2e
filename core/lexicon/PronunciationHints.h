#pragma once
// Short advice for an expected sound that was heard as another one, about the sounds of the
// learning language: each language has its own table. The texts are English string-catalog
// keys; the screens localise them.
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

// Every (expected, heard) pair with advice for a learning-language code ("de", "en", "fa"; any
// other code is German); no pair appears twice in a table.
std::span<const Hint> table(std::string_view language);

// The advice of the learning language for this exact pair (canonically equivalent spellings
// match), or none. A pair only another language has advice for gets none.
std::optional<std::string> hint(std::string_view expected, std::string_view heard, std::string_view language);

} // namespace quendal::PronunciationHints
