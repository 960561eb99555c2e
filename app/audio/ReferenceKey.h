#pragma once
// The word key of every reference lookup: lower-cased with the full Unicode mapping (no locale),
// trimmed of white space, then only the characters (grapheme clusters) whose first scalar is
// alphabetic, each kept whole. "E-Mail " → "email", "geht's" → "gehts", "3D" → "d".
#include <string>
#include <string_view>

namespace quendal {

std::string normalizedReferenceKey(std::string_view word);

} // namespace quendal
