#pragma once
// The system's speech synthesizer, one per speaker (or per rendering): it speaks one utterance
// at a time aloud, can be stopped at once, reports the end or cancellation of each utterance,
// and can write an utterance to sample buffers instead of playing it. The real one runs on
// libespeak-ng (EspeakSynthesizer); tests use FakeSpeechSynthesizer.
#include <functional>
#include <vector>

#include <QObject>
#include <QtGlobal>

#include "app/audio/voice/Utterance.h"

namespace quendal {

// A run of synthesized mono samples; an empty one marks the end of the speech.
struct SpeechBuffer {
    int sampleRate = 0;
    std::vector<float> samples;
};

class SpeechSynthesizer : public QObject {
    Q_OBJECT
public:
    // Called on a thread of the synthesizer's choosing, once per buffer, in order.
    using BufferCallback = std::function<void(const SpeechBuffer &)>;

    using QObject::QObject;

    // Speaks the utterance aloud. User-interface thread.
    virtual void speak(const Utterance &utterance) = 0;
    // An utterance is being spoken (neither finished nor stopped).
    virtual bool isSpeaking() const = 0;
    // Stops speaking at once; the utterance being spoken is reported cancelled.
    virtual void stopSpeaking() = 0;
    // Synthesizes the utterance into buffers without playing it; after the last buffer of the
    // speech comes an empty one. Buffers may still be on their way when this object goes.
    virtual void write(const Utterance &utterance, BufferCallback onBuffer) = 0;

signals:
    // Emitted on any thread; receivers on the user-interface thread connect queued.
    void finished(quint64 utteranceId);
    void cancelled(quint64 utteranceId);
};

} // namespace quendal
