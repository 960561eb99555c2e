/*
 * Holds the fixed texts, symbol and time limit of each game in one table, from which the four
 * accessors read a column.
 */
#include "core/games/Game.h"

namespace quendal {
namespace {

struct GameTexts {
    std::string_view title;
    std::string_view subtitle;
    std::string_view symbol;
    double seconds;
};

const GameTexts &textsOf(Game game)
{
    // Rows must follow the order of the Game cases, as the case value is the row index: Game::gap
    // is 2 and finds "Gap run" with 10 seconds. Static storage keeps the returned reference valid.
    static constexpr std::array<GameTexts, 5> table{{
        {"Quick pick", "See the meaning, tap the %@ word. Fast.", "bolt.fill", 6},
        {"der die das", "A noun appears \u2013 tap the right article before time runs out.", "a.square.fill", 4},
        {"Gap run", "A sentence with a gap, three forms, one fits.", "text.insert", 10},
        {"Odd one out", "Four words, one does not belong.", "questionmark.diamond.fill", 10},
        {"Right or wrong", "Hear a sentence \u2013 is it correct?", "checkmark.circle.badge.xmark", 10},
    }};
    return table[static_cast<std::size_t>(game)];
}

} // namespace

std::string_view gameTitle(Game game) { return textsOf(game).title; }
std::string_view gameSubtitle(Game game) { return textsOf(game).subtitle; }
std::string_view gameSymbol(Game game) { return textsOf(game).symbol; }
double gameSeconds(Game game) { return textsOf(game).seconds; }

} // namespace quendal
