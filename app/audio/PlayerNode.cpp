/*
 * Feeds frames from a queue of ranges and keeps the count of output frames since play(). Ranges
 * leave the queue from the front through take(), or all at once through stop(); either way their
 * completions are handed to the caller, not run here.
 */
#include "app/audio/PlayerNode.h"

#include <algorithm>

namespace quendal {

void PlayerNode::schedule(Samples samples, std::int64_t first, std::int64_t count, Completion completion)
{
    const std::int64_t size = samples ? static_cast<std::int64_t>(samples->size()) : 0;
    const std::int64_t begin = std::clamp<std::int64_t>(first, 0, size);
    // count may be anything a caller computed; clamp without forming begin + count.
    const std::int64_t length = std::clamp<std::int64_t>(count, 0, size - begin);
    // With 100 samples, first 80 and count 50 give the range 80 to 100.
    m_queue.push_back({std::move(samples), begin, begin + length, std::move(completion)});
}

void PlayerNode::play()
{
    // A second play() must not set the running time back to 0.
    if (m_playing)
        return;
    m_playing = true;
    m_sampleTime = 0;
    m_rendered = false;
}

std::vector<PlayerNode::Completion> PlayerNode::stop()
{
    std::vector<Completion> finished;
    for (auto &range : m_queue)
        finished.push_back(std::move(range.completion));
    m_queue.clear();
    m_playing = false;
    m_sampleTime = 0;
    m_rendered = false;
    return finished;
}

int PlayerNode::take(float *out, int frames, std::vector<Completion> &finished)
{
    int taken = 0;
    while (m_playing && taken < frames && !m_queue.empty()) {
        Range &range = m_queue.front();
        // Limited by the room left in out and by the frames left in the range, so one call can
        // span several ranges.
        const auto n = static_cast<int>(std::min<std::int64_t>(frames - taken, range.end - range.next));
        std::copy_n(range.samples->data() + range.next, n, out + taken);
        range.next += n;
        taken += n;
        if (range.next >= range.end) {
            finished.push_back(std::move(range.completion));
            m_queue.pop_front();
        }
    }
    return taken;
}

void PlayerNode::advanceTime(int frames)
{
    if (!m_playing)
        return;
    m_sampleTime += frames;
    m_rendered = true;
}

std::optional<std::int64_t> PlayerNode::sampleTime() const
{
    if (!m_playing || !m_rendered)
        return std::nullopt;
    return m_sampleTime;
}

} // namespace quendal
