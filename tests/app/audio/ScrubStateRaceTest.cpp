// The user-interface thread drags and hands takes over while the audio thread renders. Built a
// second time with the thread sanitizer (scrub_state_tsan_tests): any unsynchronised access
// between the two sides fails the run.
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/audio/ScrubState.h"

using namespace quendal;

TEST(ScrubStateRace, DraggingAndSwappingTakesWhileRenderingIsSafe)
{
    ScrubState state;
    state.handOver(std::vector<float>(32000, 0.5f), true);
    std::atomic<bool> done{false};
    std::atomic<int> passes{0};
    float loudest = 0;
    bool finite = true;

    std::thread audio([&] {
        std::vector<float> out(256);
        while (!done.load()) {
            state.render(out.data(), static_cast<int>(out.size()));
            for (float v : out) {
                finite = finite && std::isfinite(v);
                loudest = std::max(loudest, std::abs(v));
            }
            passes.fetch_add(1);
        }
    });

    // Drags over takes of every kind (silent, short, long), handed over mid-drag and between drags.
    const std::size_t lengths[] = {48000, 1600, 0, 1601, 16000, 3200};
    double seen = 0;
    for (int round = 0; round < 60; ++round) {
        const bool dragging = round % 3 != 0;
        state.setActive(dragging);
        state.handOver(std::vector<float>(lengths[round % 6], 0.25f + 0.01f * static_cast<float>(round % 10)), !dragging);
        const int startPasses = passes.load();
        for (int move = 0; move < 50; ++move) {
            const auto length = static_cast<double>(state.takeLength());
            state.setTarget(std::max(0.0, std::fmod(move * 977.0, std::max(1.0, length)) - 1));
            seen = std::max(seen, state.head());
        }
        while (passes.load() < startPasses + 3)
            std::this_thread::yield();
    }
    state.setActive(false);
    done.store(true);
    audio.join();

    EXPECT_TRUE(finite);
    EXPECT_GT(loudest, 0.0f);
    EXPECT_LE(loudest, 1.0f);
    EXPECT_GE(seen, 0.0);
    EXPECT_LE(state.grains().size(), ScrubState::kMaxGrains);
}
