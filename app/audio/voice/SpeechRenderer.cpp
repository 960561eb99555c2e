#include "app/audio/voice/SpeechRenderer.h"

#include <mutex>
#include <utility>

#include <QPromise>

#include "app/audio/Resampler.h"
#include "app/foundation/log/Log.h"

namespace quendal {
namespace {

// deleteLater() is safe from any thread; the wait may end on the synthesizer's own thread.
struct DeleteLater {
    void operator()(SpeechSynthesizer *synthesizer) const
    {
        if (synthesizer != nullptr)
            synthesizer->deleteLater();
    }
};

// The state of one rendering, shared by the synthesizer's buffer callback and the timeout.
// One mutex makes the test-and-set of `done`, the reading of the samples and the single
// resume of the wait one step, whichever side comes first.
class RenderCall {
public:
    explicit RenderCall(std::unique_ptr<SpeechSynthesizer, DeleteLater> synthesizer)
        : m_synthesizer(std::move(synthesizer))
    {
        m_promise.start();
    }

    QFuture<SpeechRenderer::Result> future() { return m_promise.future(); }
    SpeechSynthesizer &synthesizer() { return *m_synthesizer; }
    void keepTimeout(ScheduledJob job) { m_timeout = std::move(job); }

    void onBuffer(const SpeechBuffer &buffer)
    {
        std::lock_guard lock(m_mutex);
        if (m_done)
            return;
        if (buffer.samples.empty()) {
            settle(QStringLiteral("voice render done: %1 samples"), 0);
            return;
        }
        // The rate of the first buffer is the rate of the speech; a buffer in another one
        // cannot join it and is dropped.
        if (m_rate == 0 && buffer.sampleRate > 0)
            m_rate = buffer.sampleRate;
        if (buffer.sampleRate == m_rate)
            m_source.insert(m_source.end(), buffer.samples.begin(), buffer.samples.end());
    }

    void onTimeout()
    {
        std::lock_guard lock(m_mutex);
        if (!m_done)
            settle(QStringLiteral("voice render timeout after %1 samples"), SpeechRenderer::kTimeoutMinimum);
    }

private:
    // With the mutex held: converts everything received (the converter's tail included, so
    // the end of the speech is not cut off), logs, resumes the wait and lets the synthesizer go.
    void settle(const QString &line, std::size_t moreThan)
    {
        m_done = true;
        std::vector<float> samples;
        try {
            samples = resampleMono(m_source, m_rate, SpeechRenderer::kSampleRate);
        } catch (const ResampleError &) {
            samples.clear();
        }
        Log::line(line.arg(samples.size()));
        SpeechRenderer::Result result;
        if (samples.size() > moreThan && !samples.empty())
            result = std::move(samples);
        m_promise.addResult(std::move(result));
        m_promise.finish();
        m_source = {};
        m_synthesizer.reset();
    }

    std::mutex m_mutex;
    std::vector<float> m_source;
    int m_rate = 0;
    bool m_done = false;
    QPromise<SpeechRenderer::Result> m_promise;
    std::unique_ptr<SpeechSynthesizer, DeleteLater> m_synthesizer;
    ScheduledJob m_timeout;
};

} // namespace

SpeechRenderer::SpeechRenderer(std::shared_ptr<VoiceCatalog> catalog, Scheduler &scheduler)
    : m_catalog(std::move(catalog)), m_scheduler(scheduler)
{
}

QFuture<SpeechRenderer::Result> SpeechRenderer::render(const QString &text, const std::optional<QString> &ipa)
{
    Utterance utterance = Utterance::make(text, ipa);
    utterance.voice = m_catalog->selectedVoice();
    // The learner's playback rate is not applied: a rendering is always at the normal rate.
    utterance.rate = Utterance::kDefaultRate;

    auto call = std::make_shared<RenderCall>(
        std::unique_ptr<SpeechSynthesizer, DeleteLater>(m_catalog->backend().makeSynthesizer().release()));
    QFuture<Result> future = call->future();
    call->keepTimeout(m_scheduler.after(kTimeout, [call] { call->onTimeout(); }));
    call->synthesizer().write(utterance, [call](const SpeechBuffer &buffer) { call->onBuffer(buffer); });
    return future;
}

} // namespace quendal
