#pragma once
// What a gate sign shows: the key its picture is drawn and cached by. The scene picks it; the
// sign renderer draws it.
#include <optional>
#include <string>

#include "core/vocabulary/Levels.h"

namespace quendal {

// The status symbol at the sign's corner.
enum class SignBadge { speaking, mic, hearing, thinking, open, closed, skipped, ear, question };

struct SignKey {
    std::string main; // the word, or its translation
    std::optional<Article> article;
    bool articleHidden = false;     // "?" in place of the article
    bool mainIsTranslation = false; // plain text without article
    std::optional<std::string> sub; // a second line on a hanging plate
    bool rightToLeft = false;       // writing direction of translations
    std::optional<SignBadge> badge;
    bool operator==(const SignKey &) const = default;
};

} // namespace quendal
