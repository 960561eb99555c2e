#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <set>

#include "core/content/GrammarRound.h"
#include "core/vocabulary/SeededGenerator.h"

using namespace quendal;

namespace {

// A small deterministic generator for the tests (xorshift64*).
struct TestGenerator {
    std::uint64_t state;
    std::uint64_t next()
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1DULL;
    }
};

GrammarRound::RandomSource sourceOf(TestGenerator &g)
{
    return [&g] { return g.next(); };
}

// Hands out the given words in order and counts the draws.
struct Script {
    std::deque<std::uint64_t> words;
    int draws = 0;
    GrammarRound::RandomSource source()
    {
        return [this] {
            ++draws;
            if (words.empty())
                ADD_FAILURE() << "drew more words than scripted";
            const std::uint64_t w = words.empty() ? 0 : words.front();
            if (!words.empty())
                words.pop_front();
            return w;
        };
    }
};

// Cards "u0", "u1", … followed by "s0", "s1", …; the "s" ids are the seen ones.
GrammarTopic topicWith(int unseen, int seen = 0)
{
    GrammarTopic topic{"t", CEFRLevel::a1, "T", "Term", 0, {"R", {}, {}}, {}};
    for (int i = 0; i < unseen + seen; ++i) {
        const bool isSeen = i >= unseen;
        const std::string id = (isSeen ? "s" : "u") + std::to_string(isSeen ? i - unseen : i);
        topic.cards.push_back({id, GrammarCardKind::case_, "why"});
    }
    return topic;
}

std::set<std::string> seenIds(int seen)
{
    std::set<std::string> ids{"not-in-topic"};
    for (int i = 0; i < seen; ++i)
        ids.insert("s" + std::to_string(i));
    return ids;
}

std::vector<std::string> idsOf(const GrammarRound &round)
{
    std::vector<std::string> ids;
    for (const auto &card : round.queue())
        ids.push_back(card.id);
    return ids;
}

constexpr std::uint64_t kHalf = 1ULL << 63;
constexpr std::uint64_t kMax = ~0ULL;

} // namespace

TEST(GrammarRound, ShuffleDrawsByMultiplicationWithRejection)
{
    struct Case {
        const char *name;
        std::vector<std::uint64_t> words;
        std::vector<std::string> queue;
        int draws;
    };
    // Three cards: the first draw is below 3, the second below 2.
    const Case cases[] = {
        // 2^63 × 3 has high word 1: swap 0 and 1; max × 2 has high word 1: swap 1 and 2.
        {"plain draws", {kHalf, kMax}, {"u1", "u2", "u0"}, 2},
        // 0 × 3 leaves a low word of 0, below (2^64 − 3) mod 3 = 1: drawn again.
        {"biased word rejected", {0, kMax, 0}, {"u2", "u1", "u0"}, 3},
        {"zero draws keep file order", {1, 0}, {"u0", "u1", "u2"}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Script script{{c.words.begin(), c.words.end()}};
        const GrammarRound round(topicWith(3), {}, 10, script.source());
        EXPECT_EQ(idsOf(round), c.queue);
        EXPECT_EQ(script.draws, c.draws);
    }
}

TEST(GrammarRound, UnseenGroupIsShuffledBeforeTheSeenGroup)
{
    // Two unseen and two seen cards: one draw each, the unseen group's first.
    Script script{{kMax, 0}};
    const GrammarRound round(topicWith(2, 2), seenIds(2), 10, script.source());
    EXPECT_EQ(idsOf(round), (std::vector<std::string>{"u1", "u0", "s0", "s1"}));
    EXPECT_EQ(script.draws, 2);

    // Groups of one card draw nothing.
    Script none;
    const GrammarRound single(topicWith(1, 1), seenIds(1), 10, none.source());
    EXPECT_EQ(idsOf(single), (std::vector<std::string>{"u0", "s0"}));
    EXPECT_EQ(none.draws, 0);
}

TEST(GrammarRound, BuildTakesUnseenCardsFirstUpToTheCount)
{
    struct Case {
        int unseen, seen, count;
        std::size_t expectedUnseen, expectedSeen;
    };
    const Case cases[] = {
        {24, 0, 10, 10, 0}, {6, 8, 10, 6, 4}, {12, 8, 10, 10, 0}, {4, 0, 10, 4, 0},
        {0, 5, 3, 0, 3},    {3, 3, 0, 0, 0},  {0, 0, 10, 0, 0},   {5, 0, -2, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.unseen) + " unseen, " + std::to_string(c.seen) + " seen, count " +
                     std::to_string(c.count));
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            TestGenerator g{seed};
            const GrammarRound round(topicWith(c.unseen, c.seen), seenIds(c.seen), c.count, sourceOf(g));
            const auto ids = idsOf(round);
            ASSERT_EQ(ids.size(), c.expectedUnseen + c.expectedSeen);
            EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "cards repeat";
            for (std::size_t i = 0; i < ids.size(); ++i)
                EXPECT_EQ(ids[i][0], i < c.expectedUnseen ? 'u' : 's') << ids[i] << " at " << i;
            EXPECT_EQ(round.position(), 0u);
            EXPECT_TRUE(round.results().empty());
            EXPECT_TRUE(round.retried().empty());
            EXPECT_EQ(round.isFinished(), ids.empty());
            EXPECT_EQ(round.current().has_value(), !ids.empty());
        }
    }
}

TEST(GrammarRound, OrderIsRandomButReproducibleForASeed)
{
    const auto topic = topicWith(24);
    std::set<std::string> firstCards;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        TestGenerator a{seed}, b{seed};
        const GrammarRound one(topic, {}, 10, sourceOf(a));
        const GrammarRound two(topic, {}, 10, sourceOf(b));
        EXPECT_EQ(idsOf(one), idsOf(two)) << "seed " << seed;
        firstCards.insert(one.queue().front().id);
    }
    EXPECT_EQ(firstCards.size(), 24u) << "every card should open some round";

    // The source is used for update: a second round from the same generator differs.
    TestGenerator g{7};
    const GrammarRound first(topic, {}, 10, sourceOf(g));
    const GrammarRound second(topic, {}, 10, sourceOf(g));
    EXPECT_NE(idsOf(first), idsOf(second));

    // A standard library engine stands for the generator too.
    std::mt19937_64 engine(5);
    const GrammarRound standard(topicWith(6, 8), seenIds(8), GrammarRound::standardCount, engine);
    const auto ids = idsOf(standard);
    ASSERT_EQ(ids.size(), 10u);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.begin() + 6).size(), 6u);
    EXPECT_EQ(ids[5][0], 'u');
    EXPECT_EQ(ids[6][0], 's');
}

TEST(GrammarRound, SeededGeneratorIsAdvancedLikeTheWordBankShuffle)
{
    // Handed over as it is, the generator is used for update: it moves on exactly as the shared
    // shuffle moves it, and a second round from it is drawn with fresh words.
    const auto topic = topicWith(24);
    SeededGenerator g(42), reference(42);
    const GrammarRound first(topic, {}, 24, g);
    std::vector<GrammarCard> cards = topic.cards;
    shuffleWith(cards, reference);
    std::vector<std::string> expected;
    for (const auto &card : cards)
        expected.push_back(card.id);
    EXPECT_EQ(idsOf(first), expected);
    EXPECT_EQ(g.state, reference.state);

    const GrammarRound second(topic, {}, 24, g);
    EXPECT_NE(idsOf(second), idsOf(first));
}

TEST(GrammarRound, WrongCardsComeBackOnceAndOnlyTheFirstAnswerCounts)
{
    Script script{{1, 1}}; // words this small draw 0: file order u0, u1, u2
    GrammarRound round(topicWith(3), {}, 10, script.source());
    ASSERT_EQ(idsOf(round), (std::vector<std::string>{"u0", "u1", "u2"}));

    round.answer(false); // u0 wrong: put back
    round.answer(true);  // u1 right
    round.answer(false); // u2 wrong: put back
    EXPECT_EQ(idsOf(round), (std::vector<std::string>{"u0", "u1", "u2", "u0", "u2"}));
    EXPECT_EQ(round.total(), 5u);
    EXPECT_EQ(round.position(), 3u);
    EXPECT_EQ(round.retried(), (std::set<std::string>{"u0", "u2"}));

    round.answer(false); // u0 wrong again: not put back a second time
    round.answer(true);  // u2 right on the retry: the result stays false
    EXPECT_TRUE(round.isFinished());
    EXPECT_FALSE(round.current());
    EXPECT_EQ(round.total(), 5u);
    EXPECT_EQ(round.retried().size(), 2u);
    EXPECT_EQ(round.results(), (std::map<std::string, bool>{{"u0", false}, {"u1", true}, {"u2", false}}));
    EXPECT_EQ(round.answeredCount(), 3u);
    EXPECT_EQ(round.correctCount(), 1u);

    round.answer(false); // finished: nothing changes
    round.answer(true);
    EXPECT_EQ(round.position(), 5u);
    EXPECT_EQ(round.total(), 5u);
    EXPECT_EQ(round.answeredCount(), 3u);
}

TEST(GrammarRound, CurrentFollowsThePosition)
{
    Script script{{1, 1}};
    GrammarRound round(topicWith(3), {}, 2, script.source());
    ASSERT_EQ(round.total(), 2u);
    EXPECT_EQ(round.current()->id, "u0");
    round.answer(true);
    EXPECT_EQ(round.current()->id, "u1");
    round.answer(false);
    EXPECT_EQ(round.current()->id, "u1"); // its retry
    round.answer(true);
    EXPECT_TRUE(round.isFinished());
    EXPECT_EQ(round.correctCount(), 1u);
    EXPECT_EQ(round.answeredCount(), 2u);

    const GrammarRound empty(topicWith(0), {}, GrammarRound::standardCount, script.source());
    EXPECT_TRUE(empty.isFinished());
    EXPECT_FALSE(empty.current());
    EXPECT_EQ(empty.total(), 0u);
}
