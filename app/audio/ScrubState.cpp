/*
 * Mixes overlapping grains of a take into the output while a gain fades them in and out. Each
 * render pass first swaps in a pending take, then glides the head, and cuts the grains it begins
 * at that one position. Between the threads, the take passes through the locked slot, while
 * target, head, lengths and the active flag are atomics.
 */
#include "app/audio/ScrubState.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quendal {

ScrubState::ScrubState() : m_window(kGrainLength)
{
    const float twoPi = static_cast<float>(2.0 * std::numbers::pi);
    for (int i = 0; i < kGrainLength; ++i)
        m_window[static_cast<std::size_t>(i)] = 0.5f - 0.5f * std::cos(twoPi * static_cast<float>(i) / static_cast<float>(kGrainLength));
    // Room for every grain a pass can hold, so rendering does not allocate.
    m_grains.reserve(kMaxGrains + 4);
}

void ScrubState::handOver(std::vector<float> take, bool restart)
{
    const auto length = static_cast<std::int64_t>(take.size());
    {
        std::lock_guard guard(m_lock);
        m_pending = std::move(take);
        // Between drags the output may be paused, with no pass to publish the new length, and the
        // next drag would be limited by the old one.
        if (restart)
            m_playLength.store(length, std::memory_order_relaxed);
    }
    m_takeLength.store(length, std::memory_order_relaxed);
    if (restart)
        m_target.store(0.0, std::memory_order_relaxed);
}

void ScrubState::takePending()
{
    std::optional<std::vector<float>> taken;
    {
        std::lock_guard guard(m_lock);
        taken.swap(m_pending);
        if (taken)
            m_playLength.store(static_cast<std::int64_t>(taken->size()), std::memory_order_relaxed);
    }
    if (!taken)
        return;
    // The old take is released here, on the audio thread, outside the lock.
    m_samples.swap(*taken);
    // Old grains hold offsets into the previous take, so they go together with the head.
    m_head.store(0.0, std::memory_order_relaxed);
    m_grains.clear();
}

void ScrubState::render(float *out, int frames)
{
    // A pass of no frames still takes a pending take and glides the head.
    frames = std::max(frames, 0);
    std::fill_n(out, frames, 0.0f);
    takePending();
    const auto count = static_cast<std::int64_t>(m_samples.size());
    // A take no longer than one grain stays silent, and its head does not move.
    if (count <= kGrainLength)
        return;

    double head = m_head.load(std::memory_order_relaxed);
    // With the target at 1000, a head at 0 moves to 80, then to 153.6.
    head += (m_target.load(std::memory_order_relaxed) - head) * kGlide;
    m_head.store(head, std::memory_order_relaxed);
    const float goal = m_active.load(std::memory_order_relaxed) ? kActiveGain : 0.0f;
    // Leaves room for a whole grain: with 16000 samples and the head at 15999, it starts at 14400.
    const auto grainStart = std::max<std::int64_t>(0, std::min(count - kGrainLength, static_cast<std::int64_t>(head)));

    for (int i = 0; i < frames; ++i) {
        if (m_grainPhase == 0) {
            // Finished grains are removed only after the loop, so a long pass piles them up. Six
            // starts span 3840 frames, so the oldest one dropped here has already played its 1600.
            if (m_grains.size() >= kMaxGrains)
                m_grains.erase(m_grains.begin());
            m_grains.push_back({grainStart, 0});
        }
        float sum = 0.0f;
        for (Grain &g : m_grains) {
            if (g.pos < kGrainLength && g.start + g.pos < count)
                sum += m_samples[static_cast<std::size_t>(g.start + g.pos)] * m_window[static_cast<std::size_t>(g.pos)];
            ++g.pos;
        }
        // Moving the gain frame by frame avoids the click of a sudden jump; from 0 toward 0.9 the
        // first step is 0.0018.
        m_gain += (goal - m_gain) * kGainStep;
        out[i] = sum * kOutputScale * m_gain;
        m_grainPhase = (m_grainPhase + 1) % kHop;
    }
    std::erase_if(m_grains, [](const Grain &g) { return g.pos >= kGrainLength; });
}

} // namespace quendal
