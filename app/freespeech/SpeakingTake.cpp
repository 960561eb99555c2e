#include "app/freespeech/SpeakingTake.h"

#include <QPointer>

#include "app/audio/AudioRecorder.h"
#include "app/freespeech/FreeSpeechEnvironment.h"
#include "app/speech/NoSpeechModels.h"
#include "app/speech/PackageTranscriber.h"
#include "app/speech/turn/SpeakingTurn.h"

namespace quendal {

SpeakingTake::SpeakingTake(QObject *parent) : QObject(parent) {}

SpeakingTake::~SpeakingTake()
{
    if (!m_turn)
        return;
    disconnect(m_turn.get(), nullptr, this, nullptr);
    if (isRecording())
        m_turn->stop();
}

SpeakingTurnSettings SpeakingTake::turnSettings()
{
    // The standard limits, as every screen's take. Recognised instead of assessed: these screens
    // show the words their transcriber heard, never a verdict per sound. The microphone is given
    // back after each take: each is a press of its own, other apps get the audio session between
    // them, and the recorder's buffer, which free speech writes and draws, holds that take alone.
    return SpeakingTurnSettings::create(QualityThresholds::standard(), SpeakingTurnJudge::recognition,
                                        SpeakingTurnMicrophone::releasedAfterTake);
}

void SpeakingTake::open(const FreeSpeechEnvironment &env, std::shared_ptr<SpeechRecognizer> recognizer)
{
    if (m_turn)
        return;
    SpeakingTurn::Services services{.worker = env.worker(), .microphone = env.devices()};
    m_turn = std::make_unique<SpeakingTurn>(turnSettings(), std::move(services));
    m_transcriber = std::make_shared<PackageTranscriber>(std::move(recognizer), env.worker(), env.language());
    m_language = env.language();
    AudioRecorder *recorder = &m_turn->recorder();
    connect(recorder, &AudioRecorder::stateChanged, this, &SpeakingTake::changed);
    connect(recorder, &AudioRecorder::samplesChanged, this, &SpeakingTake::samplesChanged);
    connect(recorder, &AudioRecorder::elapsedChanged, this, &SpeakingTake::statusChanged);
    connect(recorder, &AudioRecorder::levelDBFSChanged, this, &SpeakingTake::levelChanged);
    connect(recorder, &AudioRecorder::peakDBFSChanged, this, &SpeakingTake::levelChanged);
    connect(m_turn.get(), &SpeakingTurn::stateChanged, this, &SpeakingTake::followTurn);
    for (auto signal : {&PackageTranscriber::assetErrorChanged, &PackageTranscriber::lastErrorChanged})
        connect(m_transcriber.get(), signal, this, &SpeakingTake::changed);
    connect(m_transcriber.get(), &Transcriber::stateChanged, this, &SpeakingTake::changed);
    emit opened();
    emit changed();
}

AudioRecorder *SpeakingTake::recorder() const { return m_turn ? &m_turn->recorder() : nullptr; }

QObject *SpeakingTake::recorderObject() const { return recorder(); }

void SpeakingTake::setStage(SpeakingStage stage)
{
    if (stage == m_stage)
        return;
    m_stage = stage;
    emit changed();
    emit statusChanged();
}

bool SpeakingTake::isRecording() const
{
    return m_turn && m_turn->recorder().state().is(RecorderState::Case::recording);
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

double SpeakingTake::levelDBFS() const { return m_turn ? m_turn->recorder().levelDBFS() : AudioRecorder::kFloorDBFS; }
double SpeakingTake::peakDBFS() const { return m_turn ? m_turn->recorder().peakDBFS() : AudioRecorder::kFloorDBFS; }

QString SpeakingTake::status(const QString &first, const QString &again) const
{
    switch (m_stage) {
    case SpeakingStage::recording: return QString::asprintf("%.1f s", m_turn ? m_turn->recorder().elapsed() : 0.0);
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
    if (!m_turn)
        return {};
    const std::optional<AppError> error = m_turn->recorder().appError();
    return error ? QVariant::fromValue(*error) : QVariant();
}

QString SpeakingTake::languageName() const { return m_language ? m_language->displayName() : QString(); }

// ---- The steps

void SpeakingTake::appear()
{
    if (!m_turn)
        return;
    m_transcriber->refreshStatus({});
    m_turn->recorder().prepareSession();
}

void SpeakingTake::drop()
{
    if (!isRecording())
        return;
    // Stopped, the turn gives the microphone back and judges nothing.
    m_turn->stop();
    setStage(SpeakingStage::ready);
}

bool SpeakingTake::canStart() const { return m_turn && !isRecording(); }

void SpeakingTake::start()
{
    if (!canStart())
        return;
    forget();
    emit changed();
    // A hold whose microphone failed under it is given up: the press starts a new take.
    if (m_turn->state() == SpeakCheckState::listening)
        m_turn->stop();
    m_turn->beginHold(noSpeechModels());
}

void SpeakingTake::followTurn()
{
    // The hold is armed once the microphone records.
    if (m_turn->state() == SpeakCheckState::listening)
        setStage(SpeakingStage::recording);
}

void SpeakingTake::finish(const QString &text, std::function<void()> judged)
{
    // A release while the microphone still starts does nothing: that take runs to the next release.
    if (!isRecording() || m_turn->state() != SpeakCheckState::listening)
        return;
    const QPointer self(this);
    m_turn->endHold(text, std::nullopt, noSpeechModels(),
                    [self, judged = std::move(judged)](std::optional<SpeakOutcome> passed) {
                        if (self)
                            self->takeVerdict(passed.has_value(), judged);
                    });
}

void SpeakingTake::takeVerdict(bool passed, const std::function<void()> &judged)
{
    // The turn refuses a hold of 0.4 s or less before its gate, with the hold hint: here that is
    // the gate's own too-short take, which these screens drop.
    const SpeakCheckState state = m_turn->state();
    const bool gated = passed || state == SpeakCheckState::nothingHeard || state == SpeakCheckState::poorTake;
    m_quality = gated ? m_turn->quality() : RecordingQuality::tooShort;
    const auto &take = m_turn->take();
    m_measurement = gated && take ? std::optional(take->gated.measurement) : std::nullopt;
    if (*m_quality == RecordingQuality::tooShort) {
        setStage(SpeakingStage::ready);
        emit changed();
        return;
    }
    judged();
}

void SpeakingTake::downloadAssets()
{
    if (m_transcriber)
        m_transcriber->downloadAssets({});
}

} // namespace quendal
