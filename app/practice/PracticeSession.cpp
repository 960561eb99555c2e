#include "app/practice/PracticeSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QUuid>

#include "app/audio/AudioRecorder.h"
#include "app/foundation/errors/AppError.h"
#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/time/Clock.h"
#include "app/practice/PracticeAudio.h"
#include "app/speech/SpeechSettings.h"
#include "app/speech/turn/SpeakCapture.h"
#include "app/speech/turn/TurnGate.h"

namespace quendal {

const char *const PracticeSession::kNothingHeard =
    QT_TRANSLATE_NOOP("Practice", "I did not hear anything. Tap the microphone or hold it to try again.");
const char *const PracticeSession::kNotSaved =
    QT_TRANSLATE_NOOP("Practice", "This take could not be saved, so it is not in your recordings.");

namespace {

constexpr double kRate = AudioRecorder::kSampleRate;
// Levels this soon after arming carry the click of the arming itself.
constexpr double kUnfedLead = SpeakCapture::kUnfedLead;
// A hands-free take is never shorter than this.
constexpr double kShortestCut = 0.05;

Uuid newId() { return *Uuid::parse(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()); }

} // namespace

PracticeSession::PracticeSession(Services services, PracticeStage stage, QObject *parent)
    : QObject(parent), m_s(std::move(services)), m_stage(stage), m_trigger(SpeakCapture::standardTrigger())
{
}

PracticeSession::~PracticeSession()
{
    if (m_s.recorder)
        m_s.recorder->setOnChunk({});
}

bool PracticeSession::recording() const
{
    return m_s.recorder && m_s.recorder->state().is(RecorderState::Case::recording);
}

bool PracticeSession::hasMicrophone() const { return m_s.recorder && m_s.store && m_s.audio && m_s.clock && m_s.scheduler; }

void PracticeSession::setStage(PracticeStage stage)
{
    if (m_stage == stage)
        return;
    m_stage = stage;
    emit stageChanged();
}

void PracticeSession::setHandsFree(bool on)
{
    if (m_handsFree == on)
        return;
    m_handsFree = on;
    emit handsFreeChanged();
}

void PracticeSession::setAssessing(bool on)
{
    if (m_assessing == on)
        return;
    m_assessing = on;
    emit assessingChanged();
}

void PracticeSession::setSoundHint(std::optional<QString> hint)
{
    if (m_soundHint == hint)
        return;
    m_soundHint = std::move(hint);
    emit soundHintChanged();
}

// ---- The record button

void PracticeSession::micPressed()
{
    if (!canRecord() || !hasMicrophone())
        return;
    if (m_handsFree)
        stopRecording();
    else if (SpeechSettings::instance()->autoListen())
        listen(false);
    else
        startHoldRecording();
}

void PracticeSession::micReleased()
{
    if (m_handsFree || SpeechSettings::instance()->autoListen())
        return;
    if (m_starting) {
        // Released before the microphone was up: the start stops and discards it.
        m_releasedEarly = true;
        return;
    }
    stopRecording();
}

// ---- Starting a take

void PracticeSession::resetTake()
{
    ++m_generation;
    m_wait.cancel();
    m_finish.cancel();
    m_quality.reset();
    m_measurement.reset();
    m_saved.reset();
    m_results.reset();
    m_assessError.reset();
    m_trend.reset();
    m_markers.clear();
    setAssessing(false);
    setSoundHint(std::nullopt);
    emit takeChanged();
    emit takeReset();
}

bool PracticeSession::dropStaleStart(std::uint64_t generation)
{
    if (generation == m_generation)
        return false;
    if (recording())
        m_s.recorder->stop(true);
    m_s.recorder->reset();
    return true;
}

void PracticeSession::startHoldRecording()
{
    if (!hasMicrophone() || recording() || m_starting)
        return;
    m_s.audio->stopSystemVoice();
    m_s.audio->stopPlayer();
    m_s.audio->stopReferencePlayback();
    m_s.audio->endScrub();
    emit scrubEnded();
    resetTake();
    emit takeStarting();
    m_starting = true;
    m_releasedEarly = false;
    const auto generation = m_generation;
    m_s.recorder->start([self = QPointer(this), generation] {
        if (!self)
            return;
        self->m_starting = false;
        if (self->dropStaleStart(generation) || !self->recording())
            return;
        if (std::exchange(self->m_releasedEarly, false)) {
            self->m_s.recorder->stop(true);
            self->m_s.recorder->reset();
            return;
        }
        self->setStage(PracticeStage::recording);
    });
}

void PracticeSession::listen(bool prompt)
{
    if (!hasMicrophone() || recording() || m_starting)
        return;
    m_s.audio->stopPlayer();
    m_s.audio->endScrub();
    emit scrubEnded();
    resetTake();
    emit takeStarting();
    m_s.audio->leaveSessionToRecorder();
    m_s.recorder->reset();
    const auto generation = m_generation;
    m_starting = true; // no second start while this one runs
    m_s.recorder->start([self = QPointer(this), generation, prompt] {
        if (!self)
            return;
        self->m_starting = false;
        if (self->dropStaleStart(generation) || !self->recording())
            return;
        self->setHandsFree(true);
        if (!prompt) {
            self->arm(generation);
            return;
        }
        self->m_s.audio->playPrompt(self->trimmedText(), SpeechSettings::instance()->playbackRate());
        self->waitForPrompt(generation, self->m_s.clock->monotonic() + kPromptLimit);
    });
}

void PracticeSession::waitForPrompt(std::uint64_t generation, std::chrono::nanoseconds deadline)
{
    if (generation != m_generation)
        return;
    if (m_s.audio->promptPlaying() && m_s.clock->monotonic() < deadline) {
        m_wait = m_s.scheduler->after(kPromptPoll, [this, generation, deadline] { waitForPrompt(generation, deadline); });
        return;
    }
    m_wait = m_s.scheduler->after(kArmingDelay, [this, generation] { arm(generation); });
}

void PracticeSession::arm(std::uint64_t generation)
{
    if (generation != m_generation || !recording() || !m_handsFree)
        return;
    m_armedAt = static_cast<double>(m_s.recorder->samples().size()) / kRate;
    m_trigger = SpeakCapture::standardTrigger();
    setStage(PracticeStage::recording);
    m_s.recorder->setOnChunk([this](double level, double seconds) { handleChunk(level, seconds); });
}

// ---- Listening

void PracticeSession::handleChunk(double levelDBFS, double seconds)
{
    if (!m_handsFree || m_stage != PracticeStage::recording)
        return;
    const double t = seconds - m_armedAt;
    if (t < kUnfedLead)
        return;
    const SpeechTrigger::Event event = m_trigger.process(levelDBFS, t);
    using Kind = SpeechTrigger::Event::Kind;
    if (event.kind == Kind::timeout) {
        m_s.recorder->setOnChunk({});
        m_finish = m_s.scheduler->after(std::chrono::milliseconds(0), [this] { listenTimedOut(); });
    } else if (event.kind == Kind::finished) {
        m_s.recorder->setOnChunk({});
        const SpeechTrigger::Range cut = SpeakCapture::segment(event.range, m_armedAt);
        m_finish = m_s.scheduler->after(std::chrono::milliseconds(0),
                                        [this, cut] { finishHandsFree(cut.lower, cut.upper); });
    }
}

void PracticeSession::finishHandsFree(double start, double end)
{
    end = std::max(end, start + kShortestCut);
    setHandsFree(false);
    if (!recording())
        return;
    m_s.recorder->stop(false);
    if (!recording())
        m_s.recorder->setSamples(m_s.recorder->samples(start, end));
    finishRecording();
}

void PracticeSession::listenTimedOut()
{
    setHandsFree(false);
    if (recording())
        m_s.recorder->stop(false);
    // What was heard was room, not a take: the band shows the outline alone again.
    emit takeStarting();
    setStage(PracticeStage::ready);
    setSoundHint(QCoreApplication::translate("Practice", kNothingHeard));
}

void PracticeSession::stopRecording()
{
    if (!recording())
        return;
    m_wait.cancel();
    setHandsFree(false);
    m_s.recorder->setOnChunk({});
    m_s.recorder->stop(true);
    finishRecording();
}

// ---- Finishing a take

void PracticeSession::finishRecording()
{
    // The take as it ended: later changes of the recorder's buffer do not reach it.
    const std::vector<float> samples = m_s.recorder->samples();
    const GatedTake gated = TurnGate::judge(samples, m_turnSettings);
    m_measurement = gated.measurement;
    m_quality = gated.quality;
    emit takeChanged();
    if (*m_quality == RecordingQuality::tooShort) {
        setStage(PracticeStage::ready);
        return;
    }
    setStage(PracticeStage::result);
    storeTake();
    if (*m_quality == RecordingQuality::ok)
        assess(samples);
}

void PracticeSession::storeTake()
{
    const Uuid id = newId();
    const SavedRecording recording{id,
                                   trimmedText().toStdString(),
                                   m_s.clock->now(),
                                   m_measurement->duration,
                                   SavedRecording::fileNameFor(id),
                                   std::string(caseName(*m_quality)),
                                   std::nullopt,
                                   {}};
    const QString path = m_s.store->filePath(recording);
    try {
        m_s.recorder->write(path);
    } catch (const std::exception &error) {
        // Nothing is listed without its file; the learner hears why the take is missing.
        report(QString::fromUtf8(error.what()), path);
        setSoundHint(QCoreApplication::translate("Practice", kNotSaved));
        return;
    }
    m_s.store->addNewest(recording);
    m_saved = recording;
    emit takeChanged();
    m_s.audio->stopPlayer();
    try {
        m_s.audio->loadTake(path);
    } catch (const std::exception &error) {
        // The take is kept; only its playback is missing.
        report(QString::fromUtf8(error.what()), path);
    }
}

void PracticeSession::report(const QString &debug, const QString &path)
{
    if (!m_s.errors)
        return;
    m_s.errors->report(AppError(ErrorArea::storage, AppErrorKind::saveFailed(QStringLiteral("recordings")),
                                  debug + QStringLiteral(" (") + QDir(path).dirName() + QLatin1Char(')')));
}

void PracticeSession::assess(const std::vector<float> &samples)
{
    if (!m_s.assess)
        return;
    const auto generation = m_generation;
    const QPointer self(this);
    // A later take, a reset or the screen's end came first: the take is no longer shown.
    auto current = [self, generation] { return self && generation == self->m_generation; };
    PracticeAssessHooks hooks;
    hooks.current = current;
    hooks.assessing = [self, current](bool on) {
        if (current())
            self->setAssessing(on);
    };
    hooks.done = [self, current](PracticeAssessment outcome) {
        if (!current())
            return;
        self->m_assessError = std::move(outcome.error);
        if (self->m_assessError)
            self->m_results.reset();
        else
            self->m_results = std::move(outcome.results);
        self->m_trend = outcome.trend;
        self->m_markers = std::move(outcome.markers);
        if (outcome.recording)
            self->m_saved = std::move(outcome.recording);
        self->setAssessing(false);
        emit self->takeChanged();
    };
    m_s.assess(PracticeTake{m_generation, trimmedText(), samples, m_saved}, std::move(hooks));
}

// ---- The screen goes away

void PracticeSession::teardown()
{
    ++m_generation; // late starts, prompt waits and assessments find themselves stale
    m_wait.cancel();
    m_finish.cancel();
    setHandsFree(false);
    setAssessing(false);
    if (!hasMicrophone())
        return;
    m_s.recorder->setOnChunk({});
    if (recording()) {
        m_s.recorder->stop(true);
        if (m_stage == PracticeStage::recording)
            setStage(PracticeStage::ready);
    }
    m_s.audio->stopPlayer();
    m_s.audio->stopSystemVoice();
    m_s.audio->endScrub();
    emit scrubEnded();
    m_s.audio->stopReferencePlayback();
}

} // namespace quendal
