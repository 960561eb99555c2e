#pragma once
// One short pass over a grammar topic's cards: unseen cards first, each group mixed
// at random, at most `count` cards; a card answered wrongly comes back once at the
// end, and only the first answer to each card counts.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/content/GrammarCard.h"
#include "core/content/GrammarTopic.h"
#include "core/vocabulary/SeededGenerator.h"

namespace quendal {

class GrammarRound {
public:
    // Any source of uniformly random 64-bit words. Pass a seeded generator (captured by
    // reference) to make a round's order reproducible.
    using RandomSource = std::function<std::uint64_t()>;

    // The number of cards the grammar round screen asks for.
    static constexpr int standardCount = 10;

    // Builds a round drawing from the caller's random source: equal sources give equal
    // queues. `seen` holds the ids answered in earlier rounds of the topic; a negative
    // `count` takes no cards.
    GrammarRound(const GrammarTopic &topic, const std::set<std::string> &seen, int count, const RandomSource &random);
    // The same with a generator object, drawn from in place so that it moves on (a copy
    // would leave the caller's generator where it was and repeat the same order).
    template <RandomWordSource G>
    GrammarRound(const GrammarTopic &topic, const std::set<std::string> &seen, int count, G &generator)
        : GrammarRound(topic, seen, count, RandomSource([&generator] { return generator(); }))
    {
    }

    const std::vector<GrammarCard> &queue() const { return m_queue; }
    std::size_t position() const { return m_position; }
    // The first answer given to each card id: true when it was right.
    const std::map<std::string, bool> &results() const { return m_results; }
    // The ids of the cards put back at the end of the queue.
    const std::set<std::string> &retried() const { return m_retried; }

    // The card being asked; none once the round is finished.
    std::optional<GrammarCard> current() const;
    bool isFinished() const { return m_position >= m_queue.size(); }
    // The queue's length; grows with each card put back.
    std::size_t total() const { return m_queue.size(); }
    // Distinct cards answered.
    std::size_t answeredCount() const { return m_results.size(); }
    // Cards right on the first try.
    std::size_t correctCount() const;

    // Records the answer to the current card and moves on; does nothing once finished.
    void answer(bool correct);

private:
    std::vector<GrammarCard> m_queue;
    std::size_t m_position = 0;
    std::map<std::string, bool> m_results;
    std::set<std::string> m_retried;
};

} // namespace quendal
