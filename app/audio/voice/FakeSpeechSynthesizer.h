#pragma once
// A synthesizer for tests and previews: it says nothing and delivers nothing by itself. A test
// sees what was spoken, ends an utterance with finishSpeaking(), and hands buffers to a writer
// through its FakeSpeechWrites (from any thread, like the real one), even after the
// synthesizer is gone.
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "app/audio/voice/SpeechSynthesizer.h"

namespace quendal {

// Every write() of the fakes that share it, in order.
class FakeSpeechWrites {
public:
    void add(const Utterance &utterance, SpeechSynthesizer::BufferCallback onBuffer)
    {
        std::lock_guard lock(m_mutex);
        m_written.push_back({utterance, std::move(onBuffer)});
    }
    std::size_t count() const
    {
        std::lock_guard lock(m_mutex);
        return m_written.size();
    }
    Utterance utterance(std::size_t index) const
    {
        std::lock_guard lock(m_mutex);
        return m_written.at(index).utterance;
    }
    // Hands a buffer to the index-th writer (an empty one ends its speech).
    void deliver(std::size_t index, const SpeechBuffer &buffer) const
    {
        SpeechSynthesizer::BufferCallback callback;
        {
            std::lock_guard lock(m_mutex);
            callback = m_written.at(index).onBuffer;
        }
        callback(buffer);
    }

private:
    struct Written {
        Utterance utterance;
        SpeechSynthesizer::BufferCallback onBuffer;
    };
    mutable std::mutex m_mutex;
    std::vector<Written> m_written;
};

class FakeSpeechSynthesizer final : public SpeechSynthesizer {
    Q_OBJECT
public:
    explicit FakeSpeechSynthesizer(std::shared_ptr<FakeSpeechWrites> writes = std::make_shared<FakeSpeechWrites>())
        : m_writes(std::move(writes))
    {
    }

    void speak(const Utterance &utterance) override
    {
        m_spoken.push_back(utterance);
        m_speaking = utterance.id;
    }
    bool isSpeaking() const override { return m_speaking.has_value(); }
    // Like the platform's: the utterance being spoken is reported cancelled.
    void stopSpeaking() override
    {
        ++stops;
        if (const auto id = std::exchange(m_speaking, std::nullopt))
            emit cancelled(*id);
    }
    void write(const Utterance &utterance, BufferCallback onBuffer) override { m_writes->add(utterance, std::move(onBuffer)); }

    // How many times stopSpeaking() was called.
    int stops = 0;
    // Every utterance handed to speak(), in order.
    const std::vector<Utterance> &spoken() const { return m_spoken; }
    // The utterance being spoken ends on its own.
    void finishSpeaking()
    {
        if (const auto id = std::exchange(m_speaking, std::nullopt))
            emit finished(*id);
    }
    FakeSpeechWrites &writes() const { return *m_writes; }

private:
    std::shared_ptr<FakeSpeechWrites> m_writes;
    std::vector<Utterance> m_spoken;
    std::optional<quint64> m_speaking;
};

} // namespace quendal
