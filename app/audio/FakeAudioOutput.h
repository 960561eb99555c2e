#pragma once
// An AudioOutput for tests and previews: nothing is pulled until pull() asks, so a test decides
// when and how much the "audio thread" renders; everything rendered is kept in `played`.
#include <mutex>
#include <vector>

#include "app/audio/AudioOutput.h"

namespace quendal {

class FakeAudioOutput final : public AudioOutput {
public:
    // start() and resume() answer false while set.
    bool refuses = false;
    // How many times start() succeeded.
    int starts = 0;

    bool start(int sampleRate, Render render) override
    {
        std::lock_guard lock(m_mutex);
        if (refuses) {
            m_started = m_running = false;
            return false;
        }
        m_rate = sampleRate;
        m_render = std::move(render);
        m_started = m_running = true;
        ++starts;
        return true;
    }
    void pause() override
    {
        std::lock_guard lock(m_mutex);
        m_running = false;
    }
    bool resume() override
    {
        std::lock_guard lock(m_mutex);
        if (refuses || !m_started)
            return false;
        m_running = true;
        return true;
    }
    bool isRunning() const override
    {
        std::lock_guard lock(m_mutex);
        return m_running;
    }
    bool isStarted() const override
    {
        std::lock_guard lock(m_mutex);
        return m_started;
    }
    int sampleRate() const override
    {
        std::lock_guard lock(m_mutex);
        return m_rate;
    }

    // Renders `frames` frames as the device would, appends them to `played` and returns them;
    // a paused or stopped output renders nothing (empty result). Any thread.
    std::vector<float> pull(int frames)
    {
        Render render;
        {
            std::lock_guard lock(m_mutex);
            if (!m_running || frames <= 0)
                return {};
            render = m_render;
        }
        std::vector<float> out(static_cast<std::size_t>(frames), 0.0f);
        render(out.data(), frames);
        std::lock_guard lock(m_mutex);
        m_played.insert(m_played.end(), out.begin(), out.end());
        return out;
    }

    std::vector<float> played() const
    {
        std::lock_guard lock(m_mutex);
        return m_played;
    }
    void clearPlayed()
    {
        std::lock_guard lock(m_mutex);
        m_played.clear();
    }

private:
    mutable std::mutex m_mutex;
    Render m_render;
    std::vector<float> m_played;
    int m_rate = 0;
    bool m_started = false;
    bool m_running = false;
};

} // namespace quendal
