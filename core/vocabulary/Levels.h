#pragma once
// The two enumerations the whole system shares: German definite articles and course levels.
#include <array>
#include <optional>
#include <string_view>

#include "core/json/RecordFields.h"

namespace quendal {

enum class Article { der, die, das };

// "der", "die", "das"; any other text fails a document ("unknown article").
template <>
inline constexpr EnumNames<Article, 3> enumNames<Article>{
    "article", {{{Article::der, "der"}, {Article::die, "die"}, {Article::das, "das"}}}};

inline constexpr std::array<Article, 3> kAllArticles = enumCases<Article>();

inline std::string_view rawValue(Article a) { return enumText(a); }
// Only the three exact texts; anything else is none.
inline std::optional<Article> articleFromRaw(std::string_view raw) { return enumFromRaw<Article>(raw); }

enum class CEFRLevel { a1, a2, b1, b2, c1 };

// "A1" … "C1" (upper case). Levels order by position: A1 < A2 < B1 < B2 < C1 (the enum's own order).
template <>
inline constexpr EnumNames<CEFRLevel, 5> enumNames<CEFRLevel>{
    "level",
    {{{CEFRLevel::a1, "A1"}, {CEFRLevel::a2, "A2"}, {CEFRLevel::b1, "B1"}, {CEFRLevel::b2, "B2"}, {CEFRLevel::c1, "C1"}}}};

inline constexpr std::array<CEFRLevel, 5> kAllLevels = enumCases<CEFRLevel>();

inline std::string_view rawValue(CEFRLevel l) { return enumText(l); }
// Only the five exact texts ("a1" or " A1" give none).
inline std::optional<CEFRLevel> levelFromRaw(std::string_view raw) { return enumFromRaw<CEFRLevel>(raw); }

} // namespace quendal
