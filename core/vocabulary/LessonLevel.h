#pragma once
// The level most of a lesson's words belong to.
#include <optional>
#include <string>
#include <vector>

#include "core/vocabulary/Levels.h"

namespace quendal {

class Vocabulary;

// Counts the level of every word the vocabulary knows with a level; none when no word counts.
// A tie goes to the lower level.
std::optional<CEFRLevel> dominantLevel(const Vocabulary &vocabulary, const std::vector<std::string> &words);

} // namespace quendal
