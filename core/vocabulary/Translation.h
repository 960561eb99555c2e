#pragma once
// A vocabulary word translated into the learner's native language.
#include <optional>
#include <string>

namespace quendal {

struct Translation {
    std::string word;                   // may be empty when the file says so
    std::optional<std::string> example; // the translated example sentence, never empty

    bool operator==(const Translation &) const = default;
};

} // namespace quendal
