#include "core/content/GrammarRound.h"

#include <algorithm>
#include <random>
#include <utility>

namespace quendal {
namespace {

__extension__ typedef unsigned __int128 UInt128;

// Uniform in 0 ..< bound (bound ≥ 1), by multiplication with rejection of the biased low range.
std::uint64_t drawBelow(std::uint64_t bound, const GrammarRound::RandomSource &random)
{
    UInt128 product = static_cast<UInt128>(random()) * bound;
    auto low = static_cast<std::uint64_t>(product);
    if (low < bound) {
        const std::uint64_t threshold = (0 - bound) % bound; // (2^64 − bound) mod bound
        while (low < threshold) {
            product = static_cast<UInt128>(random()) * bound;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}

// The draw order is fixed so that a seeded source reproduces the order.
void shuffle(std::vector<GrammarCard> &cards, const GrammarRound::RandomSource &random)
{
    const std::size_t n = cards.size();
    if (n < 2)
        return;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const auto r = static_cast<std::size_t>(drawBelow(n - i, random));
        if (r != 0)
            std::swap(cards[i], cards[i + r]);
    }
}

std::uint64_t systemRandom()
{
    static thread_local std::random_device device;
    // random_device yields 32-bit words.
    const std::uint64_t high = device();
    return (high << 32) | static_cast<std::uint32_t>(device());
}

} // namespace

GrammarRound::GrammarRound(const GrammarTopic &topic, const std::set<std::string> &seen, int count)
    : GrammarRound(topic, seen, count, RandomSource(systemRandom))
{
}

GrammarRound::GrammarRound(const GrammarTopic &topic, const std::set<std::string> &seen, int count,
                           const RandomSource &random)
{
    std::vector<GrammarCard> unseenCards;
    std::vector<GrammarCard> seenCards;
    for (const auto &card : topic.cards)
        (seen.contains(card.id) ? seenCards : unseenCards).push_back(card);
    shuffle(unseenCards, random);
    shuffle(seenCards, random);

    const std::size_t take = count > 0 ? static_cast<std::size_t>(count) : 0;
    m_queue = std::move(unseenCards);
    m_queue.insert(m_queue.end(), std::make_move_iterator(seenCards.begin()), std::make_move_iterator(seenCards.end()));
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
    m_results.try_emplace(card.id, correct);
    if (!correct && m_retried.insert(card.id).second)
        m_queue.push_back(card);
    ++m_position;
}

} // namespace quendal
