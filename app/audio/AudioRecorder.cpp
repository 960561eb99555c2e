/*
 * Records a take from an AudioInput as mono samples in memory and publishes its state, levels and
 * measurements. start() gets permission, then continueStart() prepares the session, the converter
 * and the tap before capture begins. The tap converts on the input's audio thread and posts each
 * chunk to handleChunk() on the recorder's thread, so the take and the published values are
 * touched only there. A chunk counts only while the state is Recording. A configuration change
 * leads to restart(), which runs the start again and puts the earlier samples back in front.
 */
#include "app/audio/AudioRecorder.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QPointer>

#include "app/audio/SampleConverter.h"
#include "app/audio/WavFile.h"
#include "app/foundation/log/Log.h"
#include "core/audio/AudioAnalysis.h"

namespace quendal {

// Keeps the enum of AudioRecorder and the cases of RecorderState at the same numbers, so a cast
// between them names the same state; a reordering of either stops the build.
static_assert(int(AudioRecorder::State::Failed) == int(RecorderState::Case::failed)
              && int(AudioRecorder::State::Idle) == int(RecorderState::Case::idle)
              && int(AudioRecorder::State::RequestingPermission) == int(RecorderState::Case::requestingPermission)
              && int(AudioRecorder::State::Recording) == int(RecorderState::Case::recording)
              && int(AudioRecorder::State::Finished) == int(RecorderState::Case::finished)
              && int(AudioRecorder::State::Denied) == int(RecorderState::Case::denied));

namespace {

// Runs `job` on the user-interface thread for a recorder that may be gone by then; `job`
// is skipped when it is. Safe to call from any thread.
void onUiThread(QPointer<AudioRecorder> recorder, std::function<void(AudioRecorder &)> job)
{
    // The application object is the context, not the recorder, because the recorder may already be
    // gone when this is called. The pointer is tested only when the job runs, and the job is
    // queued even if the caller is on the user-interface thread.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [recorder, job = std::move(job)] {
            if (recorder)
                job(*recorder);
        },
        Qt::QueuedConnection);
}

} // namespace

AudioRecorder::AudioRecorder(std::shared_ptr<AudioInput> input, std::shared_ptr<const Clock> clock, QObject *parent)
    : QObject(parent), m_input(std::move(input)), m_clock(std::move(clock))
{
    // Points at the system clock without owning it: the empty first argument leaves no reference
    // count, so nothing is deleted when the recorder goes.
    if (!m_clock)
        m_clock = std::shared_ptr<const Clock>(std::shared_ptr<const Clock>(), &Clock::system());
}

AudioRecorder::~AudioRecorder()
{
    // The tap captures this recorder: once capture has stopped no buffer can reach it, and
    // chunks already posted to it die with it.
    if (m_inputTouched) {
        // Capture stops before the tap is removed, because only stopCapture() promises that no
        // further buffer arrives. A recorder that never used its input leaves it alone.
        m_input->stopCapture();
        m_input->installTap({});
    }
}

// ---- Properties

void AudioRecorder::setState(const RecorderState &state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void AudioRecorder::setLevel(double level)
{
    if (m_levelDBFS == level)
        return;
    m_levelDBFS = level;
    emit levelDBFSChanged();
}

void AudioRecorder::setPeak(double peak)
{
    if (m_peakDBFS == peak)
        return;
    m_peakDBFS = peak;
    emit peakDBFSChanged();
}

void AudioRecorder::setElapsed(double elapsed)
{
    if (m_elapsed == elapsed)
        return;
    m_elapsed = elapsed;
    emit elapsedChanged();
}

void AudioRecorder::setSamples(std::vector<float> samples)
{
    if (m_samples == samples)
        return;
    m_samples = std::move(samples);
    emit samplesChanged();
}

void AudioRecorder::setLiveMeasurement(const std::optional<AudioMeasurement> &measurement)
{
    if (m_liveMeasurement == measurement)
        return;
    m_liveMeasurement = measurement;
    emit liveMeasurementChanged();
}

void AudioRecorder::emptyTake()
{
    if (m_samples.empty())
        return;
    m_samples.clear(); // keeps the storage for the next take
    emit samplesChanged();
}

// ---- Permission, start, stop

void AudioRecorder::prepareSession()
{
    if (!m_state.is(RecorderState::Case::idle))
        return;
    // Set before the call, so that the destructor cleans up the input even when configuring it
    // throws.
    m_inputTouched = true;
    try {
        m_input->configureSession();
    } catch (const AudioInputError &) {
        // The start configures again and reports what fails then.
    }
}

void AudioRecorder::requestPermission(std::function<void(bool)> done)
{
    m_inputTouched = true;
    setState(RecorderState::Case::requestingPermission);
    // The answer may come on any thread, so it only posts the result. The state changes before
    // `done` runs, and `done` is dropped if the recorder no longer exists.
    m_input->requestRecordPermission([self = QPointer(this), done = std::move(done)](bool granted) {
        onUiThread(self, [granted, done](AudioRecorder &recorder) {
            recorder.setState(granted ? RecorderState::Case::idle : RecorderState::Case::denied);
            if (done)
                done(granted);
        });
    });
}

void AudioRecorder::start(std::function<void()> done)
{
    if (m_state.is(RecorderState::Case::recording)) {
        if (done)
            done();
        return;
    }
    m_inputTouched = true;
    if (m_input->recordPermission() == RecordPermission::granted) {
        continueStart(done);
        return;
    }
    // Capturing `this` is sound because onUiThread() runs the callback only while the recorder
    // exists.
    requestPermission([this, done](bool granted) {
        // Another start may have finished while the question was open.
        if (granted && !m_state.is(RecorderState::Case::recording))
            continueStart(done);
        else if (done)
            done();
    });
}

void AudioRecorder::continueStart(const std::function<void()> &done)
{
    // Runs `done` on each way out of this function, the early returns included. It holds a
    // reference, so the caller's function has to live until this returns.
    struct Finally {
        const std::function<void()> &done;
        ~Finally()
        {
            if (done)
                done();
        }
    } finally{done};

    // The session comes before the take is emptied, so a failure here costs no samples. Failures
    // further down leave the take empty, which is why restart() holds its own copy.
    try {
        m_input->configureSession();
        m_input->activateSession();
    } catch (const AudioInputError &error) {
        fail(RecorderFailure::session(error.sessionText())); // the take stays as it was
        return;
    }

    emptyTake();
    setElapsed(0);
    setLiveMeasurement(std::nullopt);
    m_lastLiveMeasurement = 0;

    const QAudioFormat format = m_input->inputFormat();
    if (format.sampleRate() <= 0) {
        fail(RecorderFailure::noInput());
        return;
    }
    // Made anew at each start, since the input's format may have changed since the last one.
    std::shared_ptr<SampleConverter> converter = SampleConverter::create(format);
    if (!converter) {
        fail(RecorderFailure::formatUnsupported());
        return;
    }
    m_converter = converter;
    installTap(std::move(converter));

    try {
        m_input->startCapture();
    } catch (const AudioInputError &error) {
        fail(RecorderFailure::session(error.sessionText()));
        return;
    }
    // Chunks captured since startCapture() wait in the event queue until this function has
    // returned, so handleChunk() meets them with the start time and the Recording state already
    // set.
    m_startDate = m_clock->now();
    setState(RecorderState::Case::recording);
    observeConfigurationChange();
}

void AudioRecorder::installTap(std::shared_ptr<SampleConverter> converter)
{
    m_input->installTap({});
    // On the input's audio thread: convert there, hand each non-empty chunk over in order.
    // The input stops calling the tap before this recorder goes (see the destructor).
    m_input->installTap([converter = std::move(converter), recorder = this](const QAudioBuffer &buffer) {
        // The converter belongs to the tap through its shared pointer. An empty result, with no
        // samples to hand over yet, posts nothing.
        std::vector<float> chunk = converter->convert(buffer);
        if (chunk.empty())
            return;
        QMetaObject::invokeMethod(
            recorder, [recorder, chunk = std::move(chunk)] { recorder->handleChunk(chunk); }, Qt::QueuedConnection);
    });
}

void AudioRecorder::fail(const RecorderFailure &failure)
{
    setState(RecorderState::failed(failure));
    Log::error(Log::Area::mic, QStringLiteral("recorder start failed: ") + failure.text());
}

void AudioRecorder::stop(bool deactivateSession)
{
    if (!m_state.is(RecorderState::Case::recording))
        return;
    // Disconnected before the capture ends, so later hardware changes no longer call this
    // recorder. Chunks that arrive once the state is Finished are ignored, so a finished take does
    // not change.
    QObject::disconnect(m_configObserver);
    m_configObserver = {};
    m_input->stopCapture();
    if (deactivateSession)
        m_input->deactivateSession();
    setState(RecorderState::Case::finished);
}

// ---- Configuration changes and restart

void AudioRecorder::observeConfigurationChange()
{
    // Drops the connection of the previous start; with two connections a single change would call
    // the handler twice.
    QObject::disconnect(m_configObserver);
    // Queued: the input may signal from its own thread; the restart runs on ours.
    m_configObserver = connect(m_input.get(), &AudioInput::configurationChanged, this,
                               &AudioRecorder::onConfigurationChange, Qt::QueuedConnection);
}

void AudioRecorder::onConfigurationChange()
{
    if (!m_state.is(RecorderState::Case::recording))
        return;
    Log::info(Log::Area::mic, QStringLiteral("configuration change → restart"));
    restart();
}

void AudioRecorder::restart(std::function<void()> done)
{
    if (!m_state.is(RecorderState::Case::recording)) {
        if (done)
            done();
        return;
    }
    m_input->stopCapture();
    // start() returns at once while the state is Recording, so the state has to leave it first.
    setState(RecorderState::Case::finished);
    // A copy, because continueStart() empties m_samples. It is shared because the callback may run
    // later, after a permission question.
    auto kept = std::make_shared<std::vector<float>>(m_samples);
    start([this, kept, done] {
        if (m_state.is(RecorderState::Case::recording)) {
            // Earlier samples go first and whatever the new capture has added follows, so the take
            // stays in time order.
            kept->insert(kept->end(), m_samples.begin(), m_samples.end());
            setSamples(std::move(*kept));
        } else {
            // The learner's take must survive a failed restart: put it back.
            setSamples(std::move(*kept));
            Log::error(Log::Area::mic, QStringLiteral("restart failed (") + m_state.text() + QLatin1Char(')'));
        }
        if (done)
            done();
    });
}

// ---- Take

void AudioRecorder::reset()
{
    if (m_state.is(RecorderState::Case::recording))
        return;
    emptyTake();
    setElapsed(0);
    setLiveMeasurement(std::nullopt);
    setLevel(kFloorDBFS);
    setPeak(kFloorDBFS);
    // Only Finished returns to Idle; Failed and Denied stay visible after a reset.
    if (m_state.is(RecorderState::Case::finished))
        setState(RecorderState::Case::idle);
}

void AudioRecorder::clearSamples()
{
    emptyTake();
    // Allowed while recording, so the mark has to go back with the take. With a mark of 48000 and
    // only 1000 samples held, the difference would be -47000 and no measurement would come until
    // the take had outgrown its old length.
    m_lastLiveMeasurement = 0;
    setLiveMeasurement(std::nullopt);
}

void AudioRecorder::handleChunk(std::span<const float> chunk)
{
    if (!m_state.is(RecorderState::Case::recording) || chunk.empty())
        return;
    m_samples.insert(m_samples.end(), chunk.begin(), chunk.end());
    emit samplesChanged();

    double sumOfSquares = 0;
    float peak = 0;
    for (const float sample : chunk) {
        sumOfSquares += static_cast<double>(sample * sample);
        peak = std::max(peak, std::fabs(sample));
    }
    // The level is the root mean square of this chunk alone: samples 0.6 and -0.8 have squares
    // summing to 1.0, a mean of 0.5 and a level of about 0.707 before the conversion to decibels.
    // Their peak is 0.8.
    setLevel(AudioAnalysis::levelDBFS(std::sqrt(sumOfSquares / static_cast<double>(chunk.size()))));
    setPeak(AudioAnalysis::levelDBFS(peak));
    setElapsed(m_startDate ? m_clock->now().secondsSince(*m_startDate) : 0.0);

    const auto held = static_cast<qsizetype>(m_samples.size());
    // Measuring goes over the whole take, so it is done only after at least kLiveMeasurementStep
    // new samples rather than for each chunk.
    if (held - m_lastLiveMeasurement >= kLiveMeasurementStep) {
        m_lastLiveMeasurement = held;
        setLiveMeasurement(AudioAnalysis::measure(m_samples, kSampleRate));
    }
    if (m_onChunk)
        m_onChunk(m_levelDBFS, static_cast<double>(held) / kSampleRate);
}

std::vector<float> AudioRecorder::samples(double from, double to) const
{
    // NaN would pass through the clamp unchanged, and converting it to an integer is undefined.
    if (std::isnan(from) || std::isnan(to))
        return {};
    // Clamped as doubles first, so no time converts to an out-of-range integer.
    const double count = static_cast<double>(m_samples.size());
    // Both ends are cut to whole samples and the last one is excluded. With 1000 samples held, a
    // negative start becomes 0 and an end past the take becomes 1000.
    const auto first = static_cast<std::size_t>(std::clamp(std::trunc(from * kSampleRate), 0.0, count));
    const auto last = static_cast<std::size_t>(std::clamp(std::trunc(to * kSampleRate), 0.0, count));
    if (first >= last)
        return {};
    return {m_samples.begin() + static_cast<std::ptrdiff_t>(first), m_samples.begin() + static_cast<std::ptrdiff_t>(last)};
}

void AudioRecorder::write(const QString &path) const { WavFile::write(path, m_samples, kSampleRate); }

void AudioRecorder::write(const QString &path, double from, double to) const
{
    // A reversed or empty range hands the writer no samples.
    WavFile::write(path, samples(from, to), kSampleRate);
}

std::optional<AppError> AudioRecorder::appError() const
{
    // Only Denied and Failed are errors to show; a failure also carries its own text as the
    // detail.
    switch (m_state.which()) {
    case RecorderState::Case::denied: return AppError(ErrorArea::microphone, AppErrorKind::micDenied());
    case RecorderState::Case::failed:
        return AppError(ErrorArea::microphone, AppErrorKind::micUnavailable(), m_state.failure().text());
    default: return std::nullopt;
    }
}

} // namespace quendal
