/*
 * Follows a recognizer's assets and turns recorded files into word lists. downloadAssets() opens
 * an installation that the recognizer's signals carry to its end, where the waiting callbacks run.
 * transcribe() takes a job from the recognizer, has the file read, resampled and recognised on the
 * worker, and shows the result if no later transcription has started. The shown values change
 * through setters that store first, then signal, and stay silent when nothing changed.
 */
#include "app/speech/PackageTranscriber.h"

#include <memory>

#include "app/audio/AudioFile.h"
#include "app/audio/Resampler.h"
#include "app/foundation/errors/ErrorMapping.h"
#include "app/foundation/log/Log.h"
#include "app/package/model/ModelWorker.h"

namespace quendal {

namespace {

// The rate at which jobs receive their samples; runJob() converts files recorded at another rate.
constexpr int kSampleRate = 16000;

// What a transcription job gives back: the words, or the failure in its domain form.
struct Outcome {
    std::vector<SpeechRecognizer::Word> words;
    std::optional<ErrorForm> failure;
};

// Runs on the model worker. Reading, resampling and recognition share one try block, so a failure
// in any of them comes back as an Outcome and no exception leaves the function.
Outcome runJob(const SpeechRecognizer::Job &job, const QString &file)
{
    try {
        // The job is empty if nothing was installed when it was taken. Throwing here sends that
        // case down the same path as the other failures.
        if (!job)
            throw DomainError(QStringLiteral("transcriber"), 1, QStringLiteral("recognition is not installed"));
        std::shared_ptr<const AudioFile> audio = AudioFile::read(file);
        // One second recorded at 48000 Hz, for example, goes from 48000 samples to about 16000; a
        // file already at the right rate is just copied.
        const std::vector<float> samples = audio->sampleRate == kSampleRate
                                               ? *audio->samples
                                               : resampleMono(*audio->samples, audio->sampleRate, kSampleRate);
        return Outcome{job(samples), std::nullopt};
    } catch (...) {
        return Outcome{{}, ErrorMapping::formOf(std::current_exception())};
    }
}

} // namespace

PackageTranscriber::PackageTranscriber(std::shared_ptr<SpeechRecognizer> recognizer, SerialQueue &worker, LearnLanguage language,
                                       QObject *parent)
    : Transcriber(parent), m_recognizer(std::move(recognizer)), m_worker(worker), m_locale(language.speechLocale())
{
    connect(m_recognizer.get(), &SpeechRecognizer::installProgress, this, &PackageTranscriber::onProgress);
    connect(m_recognizer.get(), &SpeechRecognizer::installFinished, this, &PackageTranscriber::onInstallFinished);
    connect(m_recognizer.get(), &SpeechRecognizer::supportChanged, this, &PackageTranscriber::onSupportChanged);
}

void PackageTranscriber::refreshStatus(Done done)
{
    switch (m_recognizer->support()) {
    case SpeechRecognizer::Support::unsupported:
        setState(TranscriberState::unsupported());
        break;
    case SpeechRecognizer::Support::needsAssets:
        setState(TranscriberState::needsDownload());
        break;
    case SpeechRecognizer::Support::installed:
        setState(TranscriberState::ready());
        break;
    }
    // Nothing above waits, so `done` runs before this method returns.
    if (done)
        done();
}

void PackageTranscriber::downloadAssets(Done done)
{
    // While an installation is open, even installed assets do not end it here; the callback waits
    // with the others for the finish signal.
    if (m_recognizer->support() == SpeechRecognizer::Support::installed && !m_installing) {
        setState(TranscriberState::ready());
        setAssetError(std::nullopt);
        if (done)
            done();
        return;
    }
    // Queued before the check below, so a second caller joins the running installation. It must
    // also precede installAssets(), which may report the end before it returns.
    if (done)
        m_installWaiters.push_back(std::move(done));
    if (m_installing)
        return;
    // Flag and state are set before installAssets(): the handlers ignore signals while the flag is
    // clear, and a later downloading(0) would overwrite an end already reported.
    m_installing = true;
    setState(TranscriberState::downloading(0));
    m_recognizer->installAssets();
}

void PackageTranscriber::onProgress(double fraction)
{
    if (!m_installing)
        return;
    setState(TranscriberState::downloading(fraction));
}

void PackageTranscriber::onInstallFinished(const std::optional<AppError> &error)
{
    if (!m_installing)
        return;
    m_installing = false;
    if (error) {
        // Set before the state, so a listener that sees the failed state already finds the reason
        // in assetError().
        setAssetError(error);
        setState(TranscriberState::failed(error->title()));
        Log::error(Log::Area::speech, QStringLiteral("%1 assets failed: %2 – %3")
                                          .arg(m_locale, error->kind.caseText(), error->debugText()));
    } else {
        setState(TranscriberState::ready());
        setAssetError(std::nullopt);
    }
    // Moved into a local list first, because a waiter may call downloadAssets() again and add to
    // the member during the loop. The waiters run after success and failure alike and learn which
    // it was from the state.
    std::vector<Done> waiters = std::move(m_installWaiters);
    m_installWaiters.clear();
    for (Done &waiter : waiters)
        waiter();
}

void PackageTranscriber::onSupportChanged()
{
    // A state nobody asked for yet stays unknown; an installation reports its own end.
    if (m_installing || m_state.is(TranscriberState::Case::unknown))
        return;
    refreshStatus({});
}

void PackageTranscriber::transcribe(const QString &file, Done done)
{
    transcribe(file, [done = std::move(done)](const Transcription &) {
        if (done)
            done();
    });
}

void PackageTranscriber::transcribe(const QString &file, Transcribed done)
{
    // Marks this run. If file A gets 1 and file B then gets 2, A's end finds 1 against 2 and
    // leaves the shown values alone.
    const quint64 generation = ++m_transcription;
    setTranscribing(true);
    setWordList({});
    setLastError(std::nullopt);
    // Taken here, on the calling thread, so the worker never touches the recognizer and the assets
    // present now are the ones used.
    SpeechRecognizer::Job job = m_recognizer->job();
    ModelWorker::run<Outcome>(
        m_worker, this, [job = std::move(job), file] { return runJob(job, file); },
        [this, generation, done = std::move(done)](WorkResult<Outcome> result) {
            // The work can come back without a value. That becomes a failure in the unknown domain
            // with code 0, so the code below has one kind of failure to handle.
            const Outcome outcome = result.value.value_or(
                Outcome{{}, ErrorForm{QString::fromLatin1(ErrorDomain::unknown), 0, result.error}});
            Transcription transcription;
            if (outcome.failure) {
                const QString where = QStringLiteral("%1 %2").arg(outcome.failure->domain).arg(outcome.failure->code);
                transcription.error = AppError(ErrorArea::speech, AppError::Kind::transcriptionFailed(), where);
                Log::error(Log::Area::speech, QStringLiteral("transcription failed: ") + where);
            } else {
                for (const SpeechRecognizer::Word &w : outcome.words)
                    transcription.words.push_back(TranscriberWord{QUuid::createUuid(), w.text, w.start, w.end});
            }
            // A later transcription has begun: what is shown is its business.
            if (generation == m_transcription) {
                // Error and words are in place before isTranscribing turns false, so a listener to
                // that change finds the finished result.
                setLastError(transcription.error);
                setWordList(transcription.words);
                setTranscribing(false);
            }
            if (done)
                done(transcription);
        });
}

void PackageTranscriber::setWords(const QStringList &texts)
{
    std::vector<TranscriberWord> words;
    for (const QString &text : texts)
        words.push_back(TranscriberWord{QUuid::createUuid(), text, 0, 0});
    setWordList(std::move(words));
}

void PackageTranscriber::retext(const QStringList &texts)
{
    if (std::size_t(texts.size()) != m_words.size())
        return;
    // Edited as a copy because setWordList() compares with m_words; changing the member directly
    // would make both sides equal and suppress the signal.
    std::vector<TranscriberWord> words = m_words;
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i].text = texts[qsizetype(i)];
    setWordList(std::move(words));
}

void PackageTranscriber::setState(const TranscriberState &state)
{
    if (state == m_state)
        return;
    // Stored before the signal, so a slot that asks for the state gets the new one. The setters
    // below keep the same order.
    m_state = state;
    emit stateChanged();
}

void PackageTranscriber::setWordList(std::vector<TranscriberWord> words)
{
    if (words == m_words)
        return;
    m_words = std::move(words);
    emit wordsChanged();
}

void PackageTranscriber::setTranscribing(bool value)
{
    // A transcription started while another runs finds the value already true, so listeners see
    // one unbroken busy period until the latest run ends.
    if (value == m_transcribing)
        return;
    m_transcribing = value;
    emit isTranscribingChanged();
}

void PackageTranscriber::setAssetError(std::optional<AppError> error)
{
    if (error == m_assetError)
        return;
    m_assetError = std::move(error);
    emit assetErrorChanged();
}

void PackageTranscriber::setLastError(std::optional<AppError> error)
{
    if (error == m_lastError)
        return;
    m_lastError = std::move(error);
    emit lastErrorChanged();
}

} // namespace quendal
