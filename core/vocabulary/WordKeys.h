#pragma once
// Keys for word lookups: a string hash that also takes string views (no copy per lookup).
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

} // namespace quendal
