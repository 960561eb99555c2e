/*
 * Checks an in-place exponential over float arrays and a test that all values stay at or below a
 * limit. Both are run at several lengths, since array code may treat a last partial block
 * differently from full ones. Expected values come from the double-precision std::exp.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/scoring/VectorExp.h"

using namespace quendal::PhonemeScoring;

namespace {

TEST(VectorExp, MatchesExpAcrossTheRangeForEveryTailLength)
{
    std::vector<float> all;
    for (float x = -90.0f; x <= 1.0f; x += 0.0137f)
        all.push_back(x);
    all.insert(all.end(), {0.0f, -0.0f, -1e-30f, 1e-3f, -std::numeric_limits<float>::infinity(), -87.0f, 88.0f});
    for (std::size_t count : {all.size(), std::size_t{1}, std::size_t{7}, std::size_t{9}, std::size_t{17}}) {
        std::vector<float> v(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count));
        expInPlace(v.data(), v.size());
        for (std::size_t i = 0; i < count; ++i) {
            const double want = std::exp(static_cast<double>(all[i]));
            // Below this bound the result must be exactly zero, which covers -infinity too, where
            // the quotient would be 0/0. Above it the error is relative, because an absolute 2e-7
            // would accept anything near exp(-87).
            if (all[i] < -87.33654f)
                EXPECT_EQ(v[i], 0.0f) << all[i];
            else
                EXPECT_NEAR(v[i] / want, 1.0, 2e-7) << all[i];
        }
    }
}

TEST(VectorExp, AllAtMostRefusesLargerValuesAndNaNAnywhere)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (std::size_t count : {1, 8, 13}) {
        std::vector<float> v(count, -2.0f);
        EXPECT_TRUE(allAtMost(v.data(), count, 0.0f));
        for (std::size_t at = 0; at < count; ++at) {
            // NaN fails every ordered comparison, so a search for "value > limit" would let it
            // through.
            for (float bad : {0.5f, nan}) {
                std::vector<float> w = v;
                w[at] = bad;
                EXPECT_FALSE(allAtMost(w.data(), count, 0.0f)) << count << " " << at << " " << bad;
            }
            std::vector<float> edge = v;
            edge[at] = 0.0f;
            EXPECT_TRUE(allAtMost(edge.data(), count, 0.0f)) << "the limit itself passes";
        }
    }
    EXPECT_TRUE(allAtMost(nullptr, 0, 0.0f));
}

} // namespace
