#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "app/audio/ScrubState.h"

using namespace quendal;

namespace {

std::vector<float> render(ScrubState &state, int frames)
{
    std::vector<float> out(static_cast<std::size_t>(frames), -1.0f);
    state.render(out.data(), frames);
    return out;
}

// Renders passes of one hop each from phase 0, so every pass starts exactly one grain (the
// newest in the list afterwards); returns their starts.
std::vector<std::int64_t> grainStarts(ScrubState &state, int passes)
{
    std::vector<std::int64_t> starts;
    for (int p = 0; p < passes; ++p) {
        EXPECT_EQ(state.grainPhase(), 0);
        render(state, ScrubState::kHop);
        starts.push_back(state.grains().back().start);
    }
    return starts;
}

} // namespace

TEST(ScrubState, WindowIsAPeriodicHannWindowWhoseOverlapsStayWithinBounds)
{
    const ScrubState state;
    const auto &w = state.window();
    ASSERT_EQ(w.size(), 1600u);
    EXPECT_EQ(w[0], 0.0f);
    EXPECT_FLOAT_EQ(w[800], 1.0f);
    EXPECT_GT(w[1599], 0.0f);
    EXPECT_LT(w[1599], 1e-5f);
    // Grains every 640 frames: at any frame the sounding ones add up to 1.19 … 1.31.
    float lo = 10, hi = 0;
    for (int phase = 0; phase < 640; ++phase) {
        float sum = 0;
        for (int pos = phase; pos < 1600; pos += 640)
            sum += w[static_cast<std::size_t>(pos)];
        lo = std::min(lo, sum);
        hi = std::max(hi, sum);
    }
    EXPECT_GE(lo, 1.19f);
    EXPECT_LE(hi, 1.31f);
}

TEST(ScrubState, TakesOfAtMostOneGrainStaySilentAndUntouched)
{
    for (const int length : {0, 1, 1600}) {
        SCOPED_TRACE(length);
        ScrubState state;
        state.handOver(std::vector<float>(static_cast<std::size_t>(length), 0.5f), true);
        state.setActive(true);
        state.setTarget(800);
        const auto out = render(state, 2000);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));
        EXPECT_EQ(state.gain(), 0.0f);
        EXPECT_EQ(state.grainPhase(), 0);
        EXPECT_TRUE(state.grains().empty());
        EXPECT_EQ(state.head(), 0.0);
        EXPECT_EQ(static_cast<int>(state.samples().size()), length) << "the take was swapped in";
    }
    // One sample more sounds, and no grain can start past count − 1600 = 1.
    ScrubState state;
    state.handOver(std::vector<float>(1601, 0.5f), true);
    state.setActive(true);
    std::set<std::int64_t> starts;
    float loudest = 0;
    for (int pass = 0; pass < 40; ++pass) {
        state.setTarget(pass < 10 ? 0 : 1600);
        for (float v : render(state, 320))
            loudest = std::max(loudest, std::abs(v));
        for (const auto &g : state.grains())
            starts.insert(g.start);
    }
    EXPECT_GT(loudest, 0.0f);
    EXPECT_EQ(starts, (std::set<std::int64_t>{0, 1}));
}

TEST(ScrubState, HeadGlidesEightPercentPerPassAndGrainsFollowItEveryWay)
{
    ScrubState state;
    state.handOver(std::vector<float>(48000, 0.25f), true);
    state.setActive(true);
    state.setTarget(10000);
    render(state, 128);
    EXPECT_DOUBLE_EQ(state.head(), 800.0);
    render(state, 4096); // the glide is per pass, not per frame
    EXPECT_DOUBLE_EQ(state.head(), 800.0 + 9200.0 * 0.08);

    struct Way {
        const char *name;
        double from, to;
    };
    for (const Way &way : {Way{"forwards", 8000, 30000}, Way{"backwards", 30000, 8000}, Way{"still", 16000, 16000}}) {
        SCOPED_TRACE(way.name);
        ScrubState s;
        s.handOver(std::vector<float>(48000, 0.25f), true);
        s.setActive(true);
        s.setTarget(way.from);
        grainStarts(s, 400); // the head arrives
        std::vector<std::int64_t> starts;
        for (int step = 0; step <= 20; ++step) {
            s.setTarget(way.from + (way.to - way.from) * step / 20.0);
            const auto more = grainStarts(s, 10);
            starts.insert(starts.end(), more.begin(), more.end());
            EXPECT_LE(s.grains().size(), ScrubState::kMaxGrains);
        }
        ASSERT_GT(starts.size(), 20u);
        for (std::size_t i = 1; i < starts.size(); ++i) {
            if (way.to > way.from)
                EXPECT_GE(starts[i], starts[i - 1]);
            else if (way.to < way.from)
                EXPECT_LE(starts[i], starts[i - 1]);
            else
                EXPECT_NEAR(static_cast<double>(starts[i]), 16000.0, 1.0);
        }
        EXPECT_NEAR(static_cast<double>(starts.front()), way.from, 1.0);
    }
}

TEST(ScrubState, AStillFingerGivesOverlappingGrainsAndASteadyLevel)
{
    ScrubState state;
    const float x = 0.5f;
    state.handOver(std::vector<float>(32000, x), true);
    state.setActive(true);
    state.setTarget(16000);
    for (int pass = 0; pass < 600; ++pass)
        render(state, 256); // head arrived, gain at 0.9
    EXPECT_NEAR(state.head(), 16000.0, 1e-6);
    EXPECT_NEAR(state.gain(), 0.9f, 1e-4f);

    float lo = 10, hi = 0;
    for (int pass = 0; pass < 20; ++pass) {
        for (float v : render(state, 256)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // Every grain starts where the head stands (its integer part), one every 640 frames.
        for (const auto &g : state.grains())
            EXPECT_NEAR(static_cast<double>(g.start), 16000.0, 1.0);
        int sounding = 0;
        for (const auto &g : state.grains())
            sounding += g.pos < 1600 ? 1 : 0;
        EXPECT_GE(sounding, 2);
        EXPECT_LE(sounding, 3);
    }
    EXPECT_GE(lo, 0.75f * x);
    EXPECT_LE(hi, 0.83f * x);
}

TEST(ScrubState, EndOfADragFadesByTheGainStepPerFrame)
{
    ScrubState state;
    state.handOver(std::vector<float>(32000, 0.5f), true);
    state.setActive(true);
    state.setTarget(16000);
    for (int pass = 0; pass < 100; ++pass)
        render(state, 256);
    state.setActive(false);
    for (int frame = 0; frame < 1000; ++frame) {
        const float before = state.gain();
        render(state, 1);
        EXPECT_NEAR(state.gain(), before * 0.998f, 1e-6f);
    }
    // Grains keep starting while the sound fades out.
    EXPECT_FALSE(state.grains().empty());
    for (int pass = 0; pass < 200; ++pass)
        render(state, 256);
    const auto out = render(state, 256);
    EXPECT_LT(*std::max_element(out.begin(), out.end()), 1e-6f);
}

TEST(ScrubState, ATakeHandedOverIsSwappedInByTheNextPass)
{
    ScrubState state;
    state.handOver(std::vector<float>(32000, 0.5f), true);
    state.setActive(true);
    state.setTarget(20000);
    for (int pass = 0; pass < 100; ++pass)
        render(state, 256);
    ASSERT_GT(state.head(), 19000.0);

    // During a drag: the take waits for the render pass, which restarts the head and the grains.
    state.handOver(std::vector<float>(24000, 0.25f), false);
    EXPECT_EQ(state.samples().size(), 32000u) << "the UI thread does not touch the render side";
    EXPECT_EQ(state.takeLength(), 24000);
    EXPECT_EQ(state.target(), 20000.0) << "the finger stays where it is";
    render(state, 64);
    EXPECT_EQ(state.samples().size(), 24000u);
    EXPECT_DOUBLE_EQ(state.head(), 20000.0 * 0.08);
    // No grain of the old take is left; new ones start where the head now stands.
    for (const auto &g : state.grains())
        EXPECT_EQ(g.start, 1600);

    // A pass of no frames is a pass all the same: it takes the take and glides.
    state.handOver(std::vector<float>(28000, 0.25f), false);
    state.setTarget(10000);
    state.render(nullptr, 0);
    EXPECT_EQ(state.samples().size(), 28000u);
    EXPECT_DOUBLE_EQ(state.head(), 10000.0 * 0.08);
    EXPECT_TRUE(state.grains().empty());

    // Between drags: the target returns to the start as well.
    state.setActive(false);
    state.handOver(std::vector<float>(20000, 0.25f), true);
    EXPECT_EQ(state.target(), 0.0);
    render(state, 64);
    EXPECT_EQ(state.head(), 0.0);
}
