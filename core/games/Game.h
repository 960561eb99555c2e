#pragma once
// The five timed quiz games: their identities, texts, symbols and the seconds allowed per
// question. The raw value is a game's identity everywhere: the run's id, the first half of its
// best-score key and the tail of its list row's name.
#include <array>
#include <optional>
#include <string_view>

#include "core/json/RecordFields.h"

namespace quendal {

enum class Game { blitz, article, gap, oddOne, trueFalse };

template <>
inline constexpr EnumNames<Game, 5> enumNames<Game>{"game",
                                                    {{{Game::blitz, "blitz"},
                                                      {Game::article, "article"},
                                                      {Game::gap, "gap"},
                                                      {Game::oddOne, "oddOne"},
                                                      {Game::trueFalse, "trueFalse"}}}};

// In the order of the games list.
inline constexpr std::array<Game, 5> kAllGames = enumCases<Game>();

inline std::string_view rawValue(Game game) { return enumText(game); }
// Only the five exact raw values ("Blitz" names no game).
inline std::optional<Game> gameFromRaw(std::string_view raw) { return enumFromRaw<Game>(raw); }

// The title key ("Quick pick" …), also the play screen's title.
std::string_view gameTitle(Game game);
// The one-line description key; the blitz one holds "%@" for the learning language's name.
std::string_view gameSubtitle(Game game);
// The symbol's system name ("bolt.fill" …).
std::string_view gameSymbol(Game game);
// Seconds allowed per question.
double gameSeconds(Game game);

} // namespace quendal
