#include <gtest/gtest.h>

#include <deque>

#include "core/vocabulary/SeededGenerator.h"

using namespace quendal;

namespace {

// Hands out scripted words, to steer the bounded draw into its rejection path.
struct ScriptedWords {
    using result_type = std::uint64_t;
    std::deque<std::uint64_t> words;
    std::uint64_t operator()()
    {
        const auto w = words.front();
        words.pop_front();
        return w;
    }
    static constexpr std::uint64_t min() { return 0; }
    static constexpr std::uint64_t max() { return ~0ull; }
};

} // namespace

TEST(SeededGenerator, FixedSequenceForSeed)
{
    SeededGenerator g(0);
    EXPECT_EQ(g.next(), 0x6E789E6AA1B965F4ull);
    EXPECT_EQ(g.next(), 0x06C45D188009454Full);
    EXPECT_EQ(g.next(), 0xF88BB8A8724C81ECull);

    // The same seed gives the same sequence, and operator() is the same stream.
    SeededGenerator a(42), b(42);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a.next(), b());
}

TEST(SeededGenerator, BoundedDrawRejectsBiasedWords)
{
    // Bound 3: words whose product with 3 leaves a low half below (2^64 − 3) mod 3 = 1 are drawn again.
    ScriptedWords words{{0, 1ull << 63}};
    EXPECT_EQ(randomBelow(words, 3), 1u);
    EXPECT_TRUE(words.words.empty());

    ScriptedWords top{{~0ull, 5}};
    EXPECT_EQ(randomBelow(top, 3), 2u); // high half of the product, one draw only
    EXPECT_EQ(top.words.size(), 1u);

    ScriptedWords any{{123456789}};
    EXPECT_EQ(randomBelow(any, 1), 0u);
}

TEST(SeededGenerator, ShuffleDrawsNothingForShortLists)
{
    for (std::size_t n : {0u, 1u}) {
        std::vector<int> items(n, 7);
        SeededGenerator g(5);
        shuffleWith(items, g);
        EXPECT_EQ(g.state, SeededGenerator(5).state) << n;
    }
    std::vector<int> items{1, 2, 3, 4};
    SeededGenerator a(9), b(9);
    auto copy = items;
    shuffleWith(items, a);
    shuffleWith(copy, b);
    EXPECT_EQ(items, copy);
    EXPECT_EQ(a.state, SeededGenerator(9).state + 3 * SeededGenerator::gamma); // n − 1 draws, no rejection this time
}
