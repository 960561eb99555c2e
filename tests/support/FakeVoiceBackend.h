#pragma once
// A voice service for tests and previews: the installed voices are whatever the test sets,
// and every synthesizer it makes is a FakeSpeechSynthesizer the test can reach.
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include <QHash>
#include <QPointer>
#include <QStringList>

#include "support/FakeSpeechSynthesizer.h"
#include "app/audio/voice/VoiceBackend.h"

namespace quendal {

class FakeVoiceBackend final : public VoiceBackend {
public:
    std::vector<SystemVoice> installedVoices() const override
    {
        ++listings;
        std::lock_guard lock(m_mutex);
        return m_voices;
    }
    std::optional<SystemVoice> voiceForLanguage(const QString &tag) const override
    {
        std::lock_guard lock(m_mutex);
        return m_platformVoices.contains(tag) ? std::optional(m_platformVoices.value(tag)) : std::nullopt;
    }
    std::unique_ptr<SpeechSynthesizer> makeSynthesizer() override
    {
        auto synthesizer = std::make_unique<FakeSpeechSynthesizer>(m_writes);
        m_made.emplace_back(synthesizer.get());
        return synthesizer;
    }

    void setVoices(std::vector<SystemVoice> voices)
    {
        std::lock_guard lock(m_mutex);
        m_voices = std::move(voices);
    }
    void setPlatformVoice(const QString &tag, const SystemVoice &voice)
    {
        std::lock_guard lock(m_mutex);
        m_platformVoices.insert(tag, voice);
    }

    // How many times the installed voices were read.
    mutable std::atomic<int> listings{0};

    // What every synthesizer made here was asked to write.
    FakeSpeechWrites &writes() const { return *m_writes; }

    // The synthesizers made so far, in order (null once deleted).
    std::size_t madeCount() const { return m_made.size(); }
    FakeSpeechSynthesizer *made(std::size_t index) const { return m_made.at(index).data(); }
    // Every utterance of every synthesizer made so far, in the order they were made.
    QStringList spokenTexts() const
    {
        QStringList texts;
        for (const QPointer<FakeSpeechSynthesizer> &synth : m_made)
            if (synth)
                for (const Utterance &utterance : synth->spoken())
                    texts.append(utterance.text);
        return texts;
    }
    // Every synthesizer that speaks stops on its own (its report is queued).
    void finishAll()
    {
        for (const QPointer<FakeSpeechSynthesizer> &synth : m_made)
            if (synth)
                synth->finishSpeaking();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<SystemVoice> m_voices;
    QHash<QString, SystemVoice> m_platformVoices;
    std::vector<QPointer<FakeSpeechSynthesizer>> m_made;
    std::shared_ptr<FakeSpeechWrites> m_writes = std::make_shared<FakeSpeechWrites>();
};

} // namespace quendal
