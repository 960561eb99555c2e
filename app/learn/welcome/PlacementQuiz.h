#pragma once
// The adaptive level test as plain data: the items it asks (a few grammar cards per level, A1
// first), the answers per level, when it stops and what level it finds. A1 to B1 ask 6 items,
// stop at 3 wrong and pass with 4 right; B2 and C1 ask 3, stop at 2 wrong and pass with 2.
// Cards that cannot be answered (no choices, or a key outside them) never become items. No
// clock, no randomness of its own: the caller shuffles.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/content/GrammarCard.h"
#include "core/vocabulary/Levels.h"

namespace quendal {

class PlacementQuiz {
public:
    struct Item {
        CEFRLevel level = CEFRLevel::a1;
        GrammarCard card;
    };
    // Puts a level's admissible cards in a random order, in place.
    using Shuffle = std::function<void(std::vector<GrammarCard> &)>;

    // Items for one level at most, and its stop and pass marks.
    static int itemsPerLevel(CEFRLevel level);
    static int wrongLimit(CEFRLevel level);
    static int passMark(CEFRLevel level);
    // Whether a card may be asked: a choose, ending or truefalse card with choices and a key
    // among them.
    static bool admissible(const GrammarCard &card);

    PlacementQuiz() = default;
    // `cardsByLevel` in file order; each level's admissible cards are shuffled and cut to size.
    PlacementQuiz(const std::map<CEFRLevel, std::vector<GrammarCard>> &cardsByLevel, const Shuffle &shuffle);

    const std::vector<Item> &items() const { return m_items; }
    bool empty() const { return m_items.empty(); }
    std::size_t index() const { return m_index; }
    // The item asked now; null once finished or when there are none.
    const Item *current() const;
    std::optional<std::size_t> picked() const { return m_picked; }
    const std::optional<CEFRLevel> &result() const { return m_result; }
    bool finished() const { return m_result.has_value(); }

    // Counts the first pick of the current item; later picks change nothing. True when counted.
    bool pick(std::size_t option);
    // On to the next item of the same level, the next level once this one is passed, or the
    // result. True when the test has just finished.
    bool advance();

    int right(CEFRLevel level) const;
    int wrong(CEFRLevel level) const;
    bool passed(CEFRLevel level) const;
    // "A1: 6 / 6 · A2: 6 / 6 · B1: 4 / 6 · B2: 0 / 2" over the levels that were answered.
    std::string scoreLine() const;

    // The index of the right choice of a card (the card's own rule).
    static std::size_t key(const GrammarCard &card) { return *card.rightChoice(); }

private:
    void finish();

    std::vector<Item> m_items;
    std::size_t m_index = 0;
    std::optional<std::size_t> m_picked;
    std::map<CEFRLevel, int> m_right;
    std::map<CEFRLevel, int> m_wrong;
    std::optional<CEFRLevel> m_result;
};

} // namespace quendal
