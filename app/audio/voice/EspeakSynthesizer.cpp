/*
 * Speaks by rendering a whole utterance on the voice queue, then handing the samples to the
 * application's thread for playback. A generation number ties the steps together: speak and
 * stopSpeaking raise it, and the worker, play and played each drop work whose number is no longer
 * current. write shares the queue but not the generation, so stopSpeaking does not end it.
 */
#include "app/audio/voice/EspeakSynthesizer.h"

#include <utility>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include "app/audio/voice/EspeakLibrary.h"
#include "app/audio/voice/EspeakRequest.h"
#include "app/foundation/time/SerialQueue.h"

namespace quendal {
namespace {

SerialQueue &voiceQueue() { return SerialQueue::shared(QStringLiteral("quendal.voice")); }

// Dividing by 32768 maps -32768 to -1.0 and 16384 to 0.5; the largest sample, 32767, stays just
// below 1.
void appendAsFloats(std::vector<float> &to, std::span<const short> samples)
{
    to.reserve(to.size() + samples.size());
    for (short s : samples)
        to.push_back(static_cast<float>(s) / 32768.0F);
}

// Runs `job` on the application's thread; `target` is checked there, so a job for an object
// that is gone by then does nothing.
template <typename Job>
void onAppThread(QPointer<EspeakSynthesizer> target, Job job)
{
    // Without an application object there is no thread to post to, and the job is dropped.
    if (auto *app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app,
            [target, job = std::move(job)]() mutable {
                if (target)
                    job(*target);
            },
            Qt::QueuedConnection);
    }
}

} // namespace

EspeakSynthesizer::EspeakSynthesizer(OutputFactory makeOutput, QObject *parent)
    : SpeechSynthesizer(parent), m_makeOutput(std::move(makeOutput))
{
}

EspeakSynthesizer::~EspeakSynthesizer()
{
    // Queued jobs hold their own copies of both handles: the flag ends a write, the new generation
    // ends a speak.
    m_alive->store(false);
    m_generation->fetch_add(1);
}

void EspeakSynthesizer::speak(const Utterance &utterance)
{
    // Must come before m_speaking is set, or it would cancel the new utterance instead of the
    // previous one.
    stopSpeaking();
    m_speaking = utterance.id;
    const quint64 generation = ++*m_generation;
    // The request is built here, on the caller's thread, so the worker never reads the utterance.
    voiceQueue().enqueue([request = espeakRequest(utterance), generation, current = m_generation,
                          target = QPointer<EspeakSynthesizer>(this), id = utterance.id] {
        std::vector<float> samples;
        // The outcome is not looked at: a synthesis that fails before its first run leaves no
        // samples, and play then ends the utterance at once.
        EspeakLibrary::synthesize(request, [&](std::span<const short> run) {
            if (current->load() != generation)
                return false;
            appendAsFloats(samples, run);
            return true;
        });
        if (current->load() != generation)
            return;
        onAppThread(target, [generation, id, samples = std::move(samples)](EspeakSynthesizer &self) mutable {
            self.play(generation, id, std::move(samples));
        });
    });
}

void EspeakSynthesizer::play(quint64 generation, quint64 utteranceId, std::vector<float> samples)
{
    // A stop may have come while this call was waiting in the event queue.
    if (m_generation->load() != generation)
        return;
    // Made for the first utterance with samples and kept for later ones. With no samples it may
    // still be null, so the test below checks for that case before using it.
    if (!m_graph && !samples.empty())
        m_graph = std::make_unique<PlaybackGraph>(m_makeOutput(), EspeakLibrary::kSampleRate);
    // Nothing to say, or no device to say it on: the utterance is over at once.
    if (samples.empty() || !m_graph->start()) {
        played(generation, utteranceId);
        return;
    }
    // Read before the move below empties the vector.
    const auto count = static_cast<std::int64_t>(samples.size());
    m_graph->schedule(std::make_shared<const std::vector<float>>(std::move(samples)), 0, count,
                      [target = QPointer<EspeakSynthesizer>(this), generation, utteranceId] {
                          if (target)
                              target->played(generation, utteranceId);
                      });
    m_graph->play();
}

void EspeakSynthesizer::played(quint64 generation, quint64 utteranceId)
{
    if (m_generation->load() != generation || m_speaking != utteranceId)
        return;
    // Cleared before the signal, so a slot that calls speak from finished does not also get
    // cancelled for this utterance.
    m_speaking.reset();
    if (m_graph)
        m_graph->stop();
    emit finished(utteranceId);
}

void EspeakSynthesizer::stopSpeaking()
{
    // Raised before the graph stops, so a completion arriving from then on is stale and emits no
    // finished.
    m_generation->fetch_add(1);
    if (m_graph)
        m_graph->stop();
    if (const auto id = std::exchange(m_speaking, std::nullopt))
        emit cancelled(*id);
}

// onBuffer runs on the voice queue, not on the caller's thread.
void EspeakSynthesizer::write(const Utterance &utterance, BufferCallback onBuffer)
{
    voiceQueue().enqueue([request = espeakRequest(utterance), alive = m_alive, onBuffer = std::move(onBuffer)] {
        EspeakLibrary::synthesize(request, [&](std::span<const short> run) {
            if (!alive->load())
                return false;
            SpeechBuffer buffer{EspeakLibrary::kSampleRate, {}};
            appendAsFloats(buffer.samples, run);
            onBuffer(buffer);
            return true;
        });
        // The empty buffer marks the end, and is sent after a failed or cut-short synthesis too.
        onBuffer(SpeechBuffer{EspeakLibrary::kSampleRate, {}});
    });
}

} // namespace quendal
