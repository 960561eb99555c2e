#pragma once
// The scheduling half of a playback graph: a queue of sample ranges played one after the other,
// each with a completion that is due when its last frame has been taken or when the node stops.
// Not thread-safe by itself: PlaybackGraph guards it with the render lock.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quendal {

class PlayerNode {
public:
    using Samples = std::shared_ptr<const std::vector<float>>;
    using Completion = std::function<void()>;

    // Queues frames [first, first + count) of `samples`; the range is clamped to the samples.
    void schedule(Samples samples, std::int64_t first, std::int64_t count, Completion completion);
    // Starts taking frames (and counting player time) from the queue.
    void play();
    // Empties the queue and stops; the completions of everything that was queued are returned
    // (the platform reports a stopped range as finished too). Player time is forgotten.
    std::vector<Completion> stop();
    bool isPlaying() const { return m_playing; }

    // Copies up to `frames` queued frames to `out`; returns how many. Completions of the ranges
    // that ran out are appended to `finished`. Takes nothing while stopped.
    int take(float *out, int frames, std::vector<Completion> &finished);
    // Advances player time by frames of output (also while the queue is empty).
    void advanceTime(int frames);
    // Frames of output since play(), or absent before the first render after play().
    std::optional<std::int64_t> sampleTime() const;
    bool hasQueued() const { return !m_queue.empty(); }

private:
    struct Range {
        Samples samples;
        std::int64_t next = 0;
        std::int64_t end = 0;
        Completion completion;
    };
    std::deque<Range> m_queue;
    std::int64_t m_sampleTime = 0;
    bool m_rendered = false;
    bool m_playing = false;
};

} // namespace quendal
