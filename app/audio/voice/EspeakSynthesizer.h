#pragma once
// The real synthesizer: libespeak-ng renders on the "quendal.voice" queue, one synthesis at a
// time for the whole process; speaking plays the rendered speech through an audio output.
// A stop or a newer utterance makes the synthesis under way give up at its next buffer.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/audio/AudioOutput.h"
#include "app/audio/PlaybackGraph.h"
#include "app/audio/voice/SpeechSynthesizer.h"

namespace quendal {

class EspeakSynthesizer final : public SpeechSynthesizer {
    Q_OBJECT
public:
    using OutputFactory = std::function<std::shared_ptr<AudioOutput>()>;

    // The output is made at the first speak(); a synthesizer that only writes never makes one.
    explicit EspeakSynthesizer(OutputFactory makeOutput, QObject *parent = nullptr);
    ~EspeakSynthesizer() override;

    void speak(const Utterance &utterance) override;
    bool isSpeaking() const override { return m_speaking.has_value(); }
    void stopSpeaking() override;
    void write(const Utterance &utterance, BufferCallback onBuffer) override;

private:
    // Back on this object's thread with the speech of the given generation.
    void play(quint64 generation, quint64 utteranceId, std::vector<float> samples);
    void played(quint64 generation, quint64 utteranceId);

    OutputFactory m_makeOutput;
    std::unique_ptr<PlaybackGraph> m_graph;
    std::optional<quint64> m_speaking;
    // Bumped by every speak and stop; a synthesis or playback of an older one is stale.
    std::shared_ptr<std::atomic<quint64>> m_generation = std::make_shared<std::atomic<quint64>>(0);
    // False once this synthesizer is gone: its writes stop at their next buffer.
    std::shared_ptr<std::atomic<bool>> m_alive = std::make_shared<std::atomic<bool>>(true);
};

} // namespace quendal
