#pragma once
// The render side of scrubbing: short Hann-windowed grains of a 16 kHz mono take, each cut where
// the listening head stands, one every 640 output frames, while the head glides toward the
// finger. Shared by two threads: the user-interface thread hands takes over through the pending
// slot and moves the target; the audio thread renders and owns everything else (take, head,
// grains, gain, phase). A take is only ever swapped in by the render pass itself, so the UI never
// writes what a running render reads. Plain C++: no Qt, no clock.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace quendal {

class ScrubState {
public:
    static constexpr int kSampleRate = 16000;
    static constexpr int kGrainLength = 1600; // 0.1 s
    static constexpr int kHop = 640;          // 0.04 s between grain starts
    static constexpr std::size_t kMaxGrains = 6;
    static constexpr double kGlide = 0.08;    // of the distance to the target, per render pass
    static constexpr float kActiveGain = 0.9f;
    static constexpr float kGainStep = 0.002f; // per frame: a time constant of 500 frames
    static constexpr float kOutputScale = 0.7f;

    // One sounding grain: its first sample in the take and its next read offset.
    struct Grain {
        std::int64_t start = 0;
        std::int64_t pos = 0;
        bool operator==(const Grain &) const = default;
    };

    ScrubState();

    // ---- User-interface thread ----
    // Hands a take over; the next render pass swaps it in and starts the head at 0. With
    // `restart` (no drag in progress) the target returns to the start as well.
    void handOver(std::vector<float> take, bool restart);
    // Length of the latest take handed over.
    std::int64_t takeLength() const { return m_takeLength.load(std::memory_order_relaxed); }
    // Length of the take the finger moves over: the one sounding, or between drags the one
    // handed over (it sounds from the next drag on). A take handed over during a drag counts
    // once the render pass has swapped it in.
    std::int64_t playLength() const { return m_playLength.load(std::memory_order_relaxed); }
    void setTarget(double sample) { m_target.store(sample, std::memory_order_relaxed); }
    double target() const { return m_target.load(std::memory_order_relaxed); }
    void setActive(bool active) { m_active.store(active, std::memory_order_relaxed); }
    bool active() const { return m_active.load(std::memory_order_relaxed); }
    // The listening position in samples, as the render side last left it. Any thread.
    double head() const { return m_head.load(std::memory_order_relaxed); }

    // ---- Audio thread ----
    // Writes `frames` frames of output.
    void render(float *out, int frames);

    // Render-side fields, for tests; read them on the thread that renders.
    const std::vector<float> &samples() const { return m_samples; }
    const std::vector<Grain> &grains() const { return m_grains; }
    float gain() const { return m_gain; }
    int grainPhase() const { return m_grainPhase; }
    // The periodic Hann window of kGrainLength points, in single precision.
    const std::vector<float> &window() const { return m_window; }

private:
    void takePending();

    std::mutex m_lock; // guards m_pending only
    std::optional<std::vector<float>> m_pending;
    std::atomic<std::int64_t> m_takeLength{0};
    // Written under m_lock, so that a hand-over and a swap publish in the order they happen.
    std::atomic<std::int64_t> m_playLength{0};
    std::atomic<double> m_target{0.0};
    std::atomic<double> m_head{0.0};
    std::atomic<bool> m_active{false};

    std::vector<float> m_samples;
    std::vector<Grain> m_grains;
    std::vector<float> m_window;
    float m_gain = 0.0f;
    int m_grainPhase = 0;
};

} // namespace quendal
