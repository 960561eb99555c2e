/*
 * Runs a level test as a small state machine over a flat list of items grouped by level. The
 * constructor fills the list; after that pick() and advance() take turns, pick() counting one
 * answer and advance() refusing to move until there is one. advance() judges the level after each
 * answer and ends the test by setting m_result, from which point current() is null and both calls
 * do nothing.
 */
#include "app/learn/welcome/PlacementQuiz.h"

namespace quendal {
namespace {

bool upperGroup(CEFRLevel level) { return level == CEFRLevel::b2 || level == CEFRLevel::c1; }

// Looks up with find so that reading a count adds no entry: scoreLine() takes a level's presence
// in the maps as proof that it was answered.
int countOf(const std::map<CEFRLevel, int> &counts, CEFRLevel level)
{
    const auto it = counts.find(level);
    return it == counts.end() ? 0 : it->second;
}

} // namespace

int PlacementQuiz::itemsPerLevel(CEFRLevel level) { return upperGroup(level) ? 3 : 6; }
int PlacementQuiz::wrongLimit(CEFRLevel level) { return upperGroup(level) ? 2 : 3; }
int PlacementQuiz::passMark(CEFRLevel level) { return upperGroup(level) ? 2 : 4; }

// The check on rightChoice() is what lets key() dereference it without looking; an item that
// skipped this filter would break that.
bool PlacementQuiz::admissible(const GrammarCard &card)
{
    const bool kind = card.type == GrammarCardKind::choose || card.type == GrammarCardKind::ending
        || card.type == GrammarCardKind::truefalse;
    return kind && !card.choices().empty() && card.rightChoice().has_value();
}

PlacementQuiz::PlacementQuiz(const std::map<CEFRLevel, std::vector<GrammarCard>> &cardsByLevel, const Shuffle &shuffle)
{
    for (const CEFRLevel level : kAllLevels) {
        const auto found = cardsByLevel.find(level);
        if (found == cardsByLevel.end())
            continue;
        std::vector<GrammarCard> cards;
        for (const GrammarCard &card : found->second)
            if (admissible(card))
                cards.push_back(card);
        // Shuffled before the cut below, so the shuffle decides which cards are asked and not just
        // their order.
        if (shuffle)
            shuffle(cards);
        const std::size_t keep = std::min(cards.size(), std::size_t(itemsPerLevel(level)));
        for (std::size_t i = 0; i < keep; ++i)
            m_items.push_back({level, std::move(cards[i])});
    }
}

const PlacementQuiz::Item *PlacementQuiz::current() const
{
    // The pointer leads into m_items, so it is good until the quiz is assigned or destroyed.
    return !finished() && m_index < m_items.size() ? &m_items[m_index] : nullptr;
}

bool PlacementQuiz::pick(std::size_t option)
{
    const Item *item = current();
    if (!item || m_picked)
        return false;
    // An option that is not the key counts as wrong, even one outside the choices. The map's
    // operator[] starts a level's count at zero.
    m_picked = option;
    (option == key(item->card) ? m_right : m_wrong)[item->level] += 1;
    return true;
}

bool PlacementQuiz::advance()
{
    const Item *item = current();
    if (!item || !m_picked)
        return false;
    m_picked.reset();
    const CEFRLevel level = item->level;
    // Checked before moving on, so a level can end with items left: at A1 the third wrong answer
    // finishes the test even if it was the third question.
    if (wrong(level) >= wrongLimit(level)) {
        finish();
        return true;
    }
    const std::size_t next = m_index + 1;
    if (next < m_items.size() && m_items[next].level == level) {
        m_index = next;
        return false;
    }
    // A full level that gets here has passed: six items with at most two wrong leave four right,
    // three with at most one wrong leave two. The check matters for a level with fewer cards,
    // since three items cannot bring four right, and the test ends there.
    if (passed(level) && next < m_items.size()) {
        m_index = next;
        return false;
    }
    finish();
    return true;
}

int PlacementQuiz::right(CEFRLevel level) const { return countOf(m_right, level); }
int PlacementQuiz::wrong(CEFRLevel level) const { return countOf(m_wrong, level); }
bool PlacementQuiz::passed(CEFRLevel level) const { return right(level) >= passMark(level); }

std::string PlacementQuiz::scoreLine() const
{
    std::string line;
    for (const CEFRLevel level : kAllLevels) {
        if (!m_right.contains(level) && !m_wrong.contains(level))
            continue;
        if (!line.empty())
            line += " \u00B7 ";
        line += std::string(rawValue(level)) + ": " + std::to_string(right(level)) + " / "
            + std::to_string(right(level) + wrong(level));
    }
    return line;
}

void PlacementQuiz::finish()
{
    // A1 is the floor, given even when no level was passed. Otherwise the last passed level in the
    // order of kAllLevels wins: A1 and A2 passed and B1 failed gives A2.
    CEFRLevel best = CEFRLevel::a1;
    for (const CEFRLevel level : kAllLevels)
        if (passed(level))
            best = level;
    m_result = best;
}

} // namespace quendal
