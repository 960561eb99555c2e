/*
 * Runs one spoken take from recording to a first judgement of its samples. open() must come first:
 * it makes the recorder and the transcriber together, and before it the recording steps do nothing
 * while the getters answer with empty or floor values. start() begins the recording and finish()
 * ends it and hands the samples to TurnGate; when finish() returns true, the next stage is the
 * caller's to set. Changes of the recorder and the transcriber are passed on as this object's own
 * signals.
 */
#include "app/speaking/SpeakingTake.h"

#include <QPointer>

#include "app/audio/AudioDevices.h"
#include "app/audio/AudioRecorder.h"
#include "app/foundation/time/AppTime.h"
#include "app/speaking/FreeSpeechEnvironment.h"
#include "app/speech/PackageTranscriber.h"
#include "app/speech/turn/TurnGate.h"

namespace quendal {

SpeakingTake::SpeakingTake(QObject *parent) : QObject(parent) {}

SpeakingTake::~SpeakingTake()
{
    // A recording still running ends with its owner; its samples are not judged.
    if (isRecording())
        m_recorder->stop(true);
}

void SpeakingTake::open(const FreeSpeechEnvironment &env, std::shared_ptr<SpeechRecognizer> recognizer)
{
    // The first call wins: a later one keeps the recorder, transcriber and language already made,
    // even when its arguments differ.
    if (m_recorder)
        return;
    m_recorder = std::make_unique<AudioRecorder>(env.devices().input(), AppTime::sharedClock());
    m_transcriber = std::make_shared<PackageTranscriber>(std::move(recognizer), env.worker(), env.language());
    m_language = env.language();
    connect(m_recorder.get(), &AudioRecorder::stateChanged, this, &SpeakingTake::changed);
    connect(m_recorder.get(), &AudioRecorder::samplesChanged, this, &SpeakingTake::samplesChanged);
    connect(m_recorder.get(), &AudioRecorder::elapsedChanged, this, &SpeakingTake::statusChanged);
    connect(m_recorder.get(), &AudioRecorder::levelDBFSChanged, this, &SpeakingTake::levelChanged);
    connect(m_recorder.get(), &AudioRecorder::peakDBFSChanged, this, &SpeakingTake::levelChanged);
    // Both signals are named through PackageTranscriber, so their pointers have one type and fit
    // one list; stateChanged is named through Transcriber and needs its own connect.
    for (auto signal : {&PackageTranscriber::assetErrorChanged, &PackageTranscriber::lastErrorChanged})
        connect(m_transcriber.get(), signal, this, &SpeakingTake::changed);
    connect(m_transcriber.get(), &Transcriber::stateChanged, this, &SpeakingTake::changed);
    emit opened();
    emit changed();
}

QObject *SpeakingTake::recorderObject() const { return m_recorder.get(); }

void SpeakingTake::setStage(SpeakingStage stage)
{
    if (stage == m_stage)
        return;
    m_stage = stage;
    emit changed();
    // status() is worked out from the stage, so its text changes along with it.
    emit statusChanged();
}

bool SpeakingTake::isRecording() const
{
    return m_recorder && m_recorder->state().is(RecorderState::Case::recording);
}

void SpeakingTake::forget()
{
    m_measurement.reset();
    m_quality.reset();
}

// ---- What the screen shows

QString SpeakingTake::qualityName() const
{
    return m_quality ? QString::fromStdString(std::string(caseName(*m_quality))) : QString();
}

double SpeakingTake::levelDBFS() const { return m_recorder ? m_recorder->levelDBFS() : AudioRecorder::kFloorDBFS; }
double SpeakingTake::peakDBFS() const { return m_recorder ? m_recorder->peakDBFS() : AudioRecorder::kFloorDBFS; }

QString SpeakingTake::status(const QString &first, const QString &again) const
{
    switch (m_stage) {
    // One decimal, with a dot in every locale: 3.14 seconds show as "3.1 s".
    case SpeakingStage::recording: return QString::asprintf("%.1f s", m_recorder ? m_recorder->elapsed() : 0.0);
    case SpeakingStage::result: return again;
    case SpeakingStage::ready:
    case SpeakingStage::checking: break;
    }
    return first;
}

SpeakingTake::Notice SpeakingTake::notice() const
{
    if (!m_transcriber)
        return Notice::None;
    switch (m_transcriber->state().which()) {
    case TranscriberState::Case::needsDownload: return Notice::NeedsDownload;
    case TranscriberState::Case::downloading: return Notice::Downloading;
    case TranscriberState::Case::failed: return Notice::Failed;
    case TranscriberState::Case::unsupported: return Notice::Unsupported;
    case TranscriberState::Case::unknown:
    case TranscriberState::Case::ready: break;
    }
    return Notice::None;
}

double SpeakingTake::downloadFraction() const { return m_transcriber ? m_transcriber->state().fraction() : 0; }

QVariant SpeakingTake::noticeError() const
{
    if (!m_transcriber || !m_transcriber->state().is(TranscriberState::Case::failed))
        return {};
    // The transcriber can be in its failed state without an asset error; the general speech error
    // then stands in, so a Failed notice comes with an error to show.
    if (const auto &error = m_transcriber->assetError())
        return QVariant::fromValue(*error);
    return QVariant::fromValue(AppError(ErrorArea::speech, AppError::Kind::speechAssetsFailed()));
}

QVariant SpeakingTake::transcriptionError() const
{
    if (!m_transcriber || !m_transcriber->lastError())
        return {};
    return QVariant::fromValue(*m_transcriber->lastError());
}

QVariant SpeakingTake::recorderError() const
{
    if (!m_recorder)
        return {};
    const std::optional<AppError> error = m_recorder->appError();
    return error ? QVariant::fromValue(*error) : QVariant();
}

QString SpeakingTake::languageName() const { return m_language ? m_language->displayName() : QString(); }

// ---- The steps

void SpeakingTake::appear()
{
    if (!m_recorder)
        return;
    // No null check of its own: open() makes the transcriber right after the recorder, so the
    // check above covers both.
    m_transcriber->refreshStatus({});
    m_recorder->prepareSession();
}

void SpeakingTake::drop()
{
    if (!isRecording())
        return;
    m_recorder->stop(true);
    setStage(SpeakingStage::ready);
}

// The transcriber's state is not asked, so a take can be recorded while the speech package is
// absent or still downloading.
bool SpeakingTake::canStart() const { return m_recorder && !isRecording(); }

void SpeakingTake::start()
{
    if (!canStart())
        return;
    // The last take's measurement and quality go before the new recording starts, and the signal
    // lets the screen drop them at once.
    forget();
    emit changed();
    const QPointer self(this);
    m_recorder->start([self] {
        // The callback may come after this object is gone or after the recording has ended again;
        // the stage moves only if neither is so.
        if (self && self->isRecording())
            self->setStage(SpeakingStage::recording);
    });
}

bool SpeakingTake::finish()
{
    if (!isRecording())
        return false;
    m_recorder->stop(true);
    // The recorder is stopped first, so the judged samples no longer grow.
    const GatedTake gated = TurnGate::judge(m_recorder->samples(), m_turnSettings);
    m_measurement = gated.measurement;
    m_quality = gated.quality;
    // On true the stage is still the one from before the call. A take that is too short goes back
    // to ready here and gives false, but its measurement and quality stay readable until the next
    // start().
    if (*m_quality != RecordingQuality::tooShort)
        return true;
    setStage(SpeakingStage::ready);
    // setStage() stays silent when the stage is already ready, so the new quality needs its own
    // signal.
    emit changed();
    return false;
}

void SpeakingTake::downloadAssets()
{
    if (m_transcriber)
        m_transcriber->downloadAssets({});
}

} // namespace quendal
