#pragma once
// The two enumerations the whole system shares: German definite articles and course levels.
#include <array>
#include <optional>
#include <string_view>

#include "core/json/StrictJson.h"

namespace quendal {

enum class Article { der, die, das };

inline constexpr std::array<Article, 3> kAllArticles{Article::der, Article::die, Article::das};

// "der", "die", "das".
std::string_view rawValue(Article a);
// Only the three exact texts; anything else is none.
std::optional<Article> articleFromRaw(std::string_view raw);

enum class CEFRLevel { a1, a2, b1, b2, c1 };

inline constexpr std::array<CEFRLevel, 5> kAllLevels{CEFRLevel::a1, CEFRLevel::a2, CEFRLevel::b1, CEFRLevel::b2, CEFRLevel::c1};

// "A1" … "C1" (upper case).
std::string_view rawValue(CEFRLevel l);
// Only the five exact texts ("a1" or " A1" give none).
std::optional<CEFRLevel> levelFromRaw(std::string_view raw);
// Levels order by position: A1 < A2 < B1 < B2 < C1 (the enum's own order).

namespace json {
// Strict decoding: any other text fails the document.
template <> struct Decoder<Article> {
    static Article decode(const Node &n);
};
template <> struct Encoder<Article> {
    static Json encode(Article a) { return std::string(rawValue(a)); }
};
template <> struct Decoder<CEFRLevel> {
    static CEFRLevel decode(const Node &n);
};
template <> struct Encoder<CEFRLevel> {
    static Json encode(CEFRLevel l) { return std::string(rawValue(l)); }
};
} // namespace json

} // namespace quendal
