#pragma once
// Keys for word lookups: a string hash that also takes string views (no copy per lookup),
// and the lower-casing and trimming that the lookups apply, fast for plain ASCII.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quendal {

struct WordHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// A map keyed by word text that looks up by std::string_view without building a string.
template <class T> using WordMap = std::unordered_map<std::string, T, WordHash, std::equal_to<>>;

// Full Unicode lower-casing (ß stays ß, Ä → ä); ASCII text takes a shortcut with the same result.
std::string lowerWord(std::string_view s);

// The text without white space and line breaks at either end; a view into the argument.
std::string_view trimWord(std::string_view s);

} // namespace quendal
