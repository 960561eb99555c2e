/*
 * Joins a queue of sample ranges to an output device through a time-pitch stage. The output calls
 * back into a shared Chain, which pulls queued frames through the stage and collects the
 * completions of ranges that ran out. The mutex in the Chain guards node, stage and rates against
 * the audio thread. Playing needs both halves: start() runs the output and play() lets the node
 * give frames, in either order.
 */
#include "app/audio/PlaybackGraph.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <QCoreApplication>
#include <QMetaObject>

#include "app/audio/TimePitch.h"

namespace quendal {

// What the audio thread renders; shared with the output's render function.
struct PlaybackGraph::Chain {
    mutable std::mutex mutex;
    PlayerNode node;
    std::unique_ptr<TimePitch> timePitch = std::make_unique<TimePitch>(16000);
    float rate = 1.0f;
    int sampleRate = 0;

    void render(float *out, int frames)
    {
        std::vector<PlayerNode::Completion> finished;
        {
            std::lock_guard lock(mutex);
            // Silence first, so a stopped node yields zeros rather than stale buffer contents.
            std::fill_n(out, frames, 0.0f);
            if (!node.isPlaying())
                return;
            timePitch->setRate(rate);
            timePitch->render(out, frames, [&](float *to, int n) { return node.take(to, n, finished); });
            // Time counts the frames put out, not those taken from the queue, so it goes on
            // through gaps and at other speeds.
            node.advanceTime(frames);
        }
        post(std::move(finished));
    }

    // Completions run on the application's thread, never inside the render lock.
    static void post(std::vector<PlayerNode::Completion> finished)
    {
        auto *app = QCoreApplication::instance();
        for (auto &completion : finished) {
            // Queued even when already on the application's thread, so a completion may call
            // schedule() or stop() without meeting the lock. Empty completions, and those arriving
            // with no application, are dropped.
            if (completion && app)
                QMetaObject::invokeMethod(app, std::move(completion), Qt::QueuedConnection);
        }
    }
};

PlaybackGraph::PlaybackGraph(std::shared_ptr<AudioOutput> output, int sampleRate)
    : m_output(std::move(output)), m_chain(std::make_shared<Chain>()), m_fixedRate(sampleRate)
{
    if (sampleRate > 0) {
        m_chain->sampleRate = sampleRate;
        m_chain->timePitch = std::make_unique<TimePitch>(sampleRate);
    }
}

PlaybackGraph::~PlaybackGraph()
{
    if (m_output)
        m_output->pause();
}

bool PlaybackGraph::isRunning() const { return m_output && m_output->isRunning(); }

int PlaybackGraph::sampleRate() const
{
    std::lock_guard lock(m_chain->mutex);
    return m_chain->sampleRate;
}

bool PlaybackGraph::start(int sampleRate)
{
    if (!m_output)
        return false;
    const int rate = m_fixedRate > 0 ? m_fixedRate : sampleRate;
    if (rate <= 0)
        return false;
    // A paused output at the right rate is resumed with the render function it already has;
    // another rate needs a full start.
    if (m_output->isStarted() && m_output->sampleRate() == rate) {
        if (m_output->isRunning())
            return true;
        return m_output->resume();
    }
    {
        std::lock_guard lock(m_chain->mutex);
        if (m_chain->sampleRate != rate) {
            m_chain->sampleRate = rate;
            auto timePitch = std::make_unique<TimePitch>(rate);
            timePitch->setRate(m_chain->rate);
            m_chain->timePitch = std::move(timePitch);
        }
    }
    // The output may outlive the graph, so its render function holds the chain weakly and gives
    // silence once it is gone.
    std::weak_ptr<Chain> weak = m_chain;
    return m_output->start(rate, [weak](float *out, int frames) {
        if (const auto chain = weak.lock())
            chain->render(out, frames);
        else
            std::fill_n(out, frames, 0.0f);
    });
}

void PlaybackGraph::schedule(PlayerNode::Samples samples, std::int64_t first, std::int64_t count,
                             PlayerNode::Completion completion)
{
    std::lock_guard lock(m_chain->mutex);
    m_chain->node.schedule(std::move(samples), first, count, std::move(completion));
}

void PlaybackGraph::play()
{
    std::lock_guard lock(m_chain->mutex);
    m_chain->node.play();
}

void PlaybackGraph::stop()
{
    std::vector<PlayerNode::Completion> finished;
    {
        std::lock_guard lock(m_chain->mutex);
        // Completions are only collected under the lock and posted after it is released.
        finished = m_chain->node.stop();
        m_chain->timePitch->reset();
    }
    Chain::post(std::move(finished));
}

bool PlaybackGraph::isPlaying() const
{
    std::lock_guard lock(m_chain->mutex);
    return m_chain->node.isPlaying();
}

std::optional<double> PlaybackGraph::playerTime() const
{
    std::lock_guard lock(m_chain->mutex);
    const auto frames = m_chain->node.sampleTime();
    if (!frames || m_chain->sampleRate <= 0)
        return std::nullopt;
    // 8000 frames at 16000 give 0.5 s, whatever the playback speed.
    return static_cast<double>(*frames) / m_chain->sampleRate;
}

void PlaybackGraph::setRate(float rate)
{
    std::lock_guard lock(m_chain->mutex);
    m_chain->rate = rate;
}

float PlaybackGraph::rate() const
{
    std::lock_guard lock(m_chain->mutex);
    return m_chain->rate;
}

} // namespace quendal
