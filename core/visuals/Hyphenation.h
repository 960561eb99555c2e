#pragma once
// Written words cut into syllables at their hyphenation points.
#include <string>
#include <string_view>
#include <vector>

#include "core/visuals/Hyphenator.h"

namespace quendal::Hyphenation {

// The written syllables of a word, in order; together they spell the word. Words of at most
// three UTF-16 units, any word when `hyphenator` is null, and a word without hyphenation
// points give the word itself as the only piece.
std::vector<std::string> syllables(std::string_view word, const Hyphenator *hyphenator);

} // namespace quendal::Hyphenation
