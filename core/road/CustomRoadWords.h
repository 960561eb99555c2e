#pragma once
// The words of a road the learner makes: how a typed or pasted text becomes the road's words, how
// added words merge into that text, and when the road may be saved. The counter, the save
// condition, the merging and the saved road all read the one parse, so they always agree.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendal::CustomRoadWords {

inline constexpr int kMinWords = 2;
inline constexpr int kMaxWords = 30;
inline constexpr int kMaxWordLength = 40; // user-perceived characters

// Split at line breaks, commas and semicolons (blanks do not separate), each piece trimmed;
// empty pieces, pieces longer than 40 characters and repeats (ignoring case) are skipped; at
// most the first 30 words taken, in text order.
std::vector<std::string> parse(std::string_view text);

// The text with the candidates not yet among its words (ignoring case) added, one word per
// line after the parsed words; none when no candidate is new (the text stays as typed).
std::optional<std::string> append(std::string_view text, const std::vector<std::string> &candidates);

// The saved words that may stand on a road: single words, no phrases, in the given order.
std::vector<std::string> singleWords(const std::vector<std::string> &texts);

// The name trimmed of spaces and tabs (line breaks stay).
std::string trimmedName(std::string_view name);

// At least two words parse and the trimmed name is not empty.
bool canSave(std::string_view name, std::string_view text);

} // namespace quendal::CustomRoadWords
