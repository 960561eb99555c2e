/*
 * Builds one round of cards and steps through it. The constructor splits the topic's cards into
 * unseen and seen, shuffles each group and cuts the joined queue to length. answer() then moves a
 * position along that queue, keeping first answers and appending missed cards, so the round ends
 * only after the repeats too.
 */
#include "core/content/GrammarRound.h"

#include "core/vocabulary/SeededGenerator.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace quendal {
namespace {

// Lets a plain callable stand where the shared shuffle takes a generator, so a seeded source
// reproduces the order exactly as the word bank's shuffle would.
struct CallableSource {
    using result_type = std::uint64_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }
    result_type operator()() { return random(); }
    const GrammarRound::RandomSource &random;
};

void shuffle(std::vector<GrammarCard> &cards, const GrammarRound::RandomSource &random)
{
    CallableSource source{random};
    shuffleWith(cards, source);
}

} // namespace

GrammarRound::GrammarRound(const GrammarTopic &topic, const std::set<std::string> &seen, int count,
                           const RandomSource &random)
{
    std::vector<GrammarCard> unseenCards;
    std::vector<GrammarCard> seenCards;
    for (const auto &card : topic.cards)
        (seen.contains(card.id) ? seenCards : unseenCards).push_back(card);
    // Both shuffles draw from the same source, so swapping these calls can change the order that a
    // given seed produces.
    shuffle(unseenCards, random);
    shuffle(seenCards, random);

    const std::size_t take = count > 0 ? static_cast<std::size_t>(count) : 0;
    m_queue = std::move(unseenCards);
    m_queue.insert(m_queue.end(), std::make_move_iterator(seenCards.begin()), std::make_move_iterator(seenCards.end()));
    // Cutting after the join drops seen cards first: 6 unseen, 8 seen and a count of 10 give all 6
    // unseen and 4 seen.
    if (m_queue.size() > take)
        m_queue.resize(take);
}

std::optional<GrammarCard> GrammarRound::current() const
{
    if (isFinished())
        return std::nullopt;
    return m_queue[m_position];
}

std::size_t GrammarRound::correctCount() const
{
    return static_cast<std::size_t>(
        std::count_if(m_results.begin(), m_results.end(), [](const auto &entry) { return entry.second; }));
}

void GrammarRound::answer(bool correct)
{
    if (isFinished())
        return;
    // Copied: appending below may move the queue's storage.
    const GrammarCard card = m_queue[m_position];
    // try_emplace leaves an existing entry alone, so a right answer on the repeat doesn't hide the
    // first miss.
    m_results.try_emplace(card.id, correct);
    // insert reports true just the first time an id goes in, so a card missed again on its repeat
    // isn't queued once more.
    if (!correct && m_retried.insert(card.id).second)
        m_queue.push_back(card);
    ++m_position;
}

} // namespace quendal
