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
#include "app/package/model/ModelWorker.h"
#include "app/practice/PracticeAudio.h"
#include "app/speech/NoSpeechModels.h"
#include "app/speech/SpeechSettings.h"

namespace quendal {

const char *const PracticeSession::kNothingHeard =
    QT_TRANSLATE_NOOP("Practice", "I did not hear anything. Tap the microphone or hold it to try again.");
const char *const PracticeSession::kNotSaved =
    QT_TRANSLATE_NOOP("Practice", "This take could not be saved, so it is not in your recordings.");

namespace {

Uuid newId() { return *Uuid::parse(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()); }

// The standard limits. The screen scores a passed take itself: the practice pipeline runs the
// turn's model run for the text, softens its verdicts by the reference's own check and records
// the attempt, which the turn's word check does not.
SpeakingTurnSettings turnSettings()
{
    return SpeakingTurnSettings::create(QualityThresholds::standard(), SpeakingTurnJudge::byScreen);
}

// The turn's captures wait for and read no model for this screen: the pipeline's run does.
SpeechModels &noModels() { return noSpeechModels(); }

void ignore(std::optional<SpeakOutcome>) {}

} // namespace

PracticeSession::PracticeSession(Services services, PracticeStage stage, QObject *parent)
    : QObject(parent), m_s(std::move(services)), m_stage(stage)
{
    if (!m_s.input)
        return;
    SpeakingTurn::Services turn{m_s.clock, m_s.scheduler, m_s.worker ? *m_s.worker : ModelWorker::queue(),
                                m_s.makeAssess, m_s.input};
    turn.makeAssessPhones = m_s.makeAssessPhones;
    m_turn = std::make_unique<SpeakingTurn>(turnSettings(), std::move(turn));
    connect(m_turn.get(), &SpeakingTurn::stateChanged, this, &PracticeSession::holdStateChanged);
}

PracticeSession::~PracticeSession()
{
    if (recording())
        m_turn->recorder().stop(true);
}

bool PracticeSession::recording() const
{
    return m_turn && m_turn->recorder().state().is(RecorderState::Case::recording);
}

bool PracticeSession::hasMicrophone() const { return m_turn && m_s.store && m_s.audio && m_s.clock && m_s.scheduler; }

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

bool PracticeSession::autoListen() const { return m_s.speech ? m_s.speech->autoListen() : true; }

double PracticeSession::playbackRate() const { return m_s.speech ? m_s.speech->playbackRate() : 1.0; }

void PracticeSession::micPressed()
{
    if (!canRecord() || !hasMicrophone())
        return;
    if (m_handsFree)
        stopRecording();
    else if (autoListen())
        listen(false);
    else
        startHoldRecording();
}

void PracticeSession::micReleased()
{
    if (m_handsFree || autoListen() || !m_turn)
        return;
    if (m_holdStarting) {
        // Released before the microphone was up: the turn ends the hold, and the start is discarded.
        m_turn->endHold(trimmedText(), std::nullopt, noModels(), ignore);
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
        m_turn->recorder().stop(true);
    m_turn->recorder().reset();
    return true;
}

void PracticeSession::startHoldRecording()
{
    if (!hasMicrophone() || recording() || m_starting || m_holdStarting)
        return;
    m_s.audio->stopSystemVoice();
    m_s.audio->stopPlayer();
    m_s.audio->stopReferencePlayback();
    m_s.audio->endScrub();
    emit scrubEnded();
    resetTake();
    emit takeStarting();
    m_holdStarting = true;
    m_turn->beginHold(noModels());
}

void PracticeSession::holdStateChanged()
{
    if (!m_holdStarting)
        return;
    switch (m_turn->state()) {
    case SpeakingTurn::State::listening:
        m_holdStarting = false;
        setStage(PracticeStage::recording);
        return;
    case SpeakingTurn::State::holdHint:
        // Released during the warm-up: the microphone does not run on.
        m_holdStarting = false;
        m_turn->recorder().stop(true);
        m_turn->recorder().reset();
        return;
    case SpeakingTurn::State::micDenied:
    case SpeakingTurn::State::micFailed:
        m_holdStarting = false; // the recorder's state carries the failure
        return;
    default:
        return;
    }
}

void PracticeSession::listen(bool prompt)
{
    if (!hasMicrophone() || recording() || m_starting || m_holdStarting)
        return;
    m_s.audio->stopPlayer();
    m_s.audio->endScrub();
    emit scrubEnded();
    resetTake();
    emit takeStarting();
    m_s.audio->leaveSessionToRecorder();
    const auto generation = m_generation;
    m_starting = true; // no second start while this one runs
    m_turn->warm([self = QPointer(this), generation, prompt](bool recording) {
        if (!self)
            return;
        self->m_starting = false;
        if (self->dropStaleStart(generation) || !recording)
            return;
        self->setHandsFree(true);
        if (!prompt) {
            self->arm(generation);
            return;
        }
        self->m_s.audio->playPrompt(self->trimmedText(), self->playbackRate());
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
    m_armedAt = static_cast<double>(m_turn->recorder().samples().size()) / AudioRecorder::kSampleRate;
    QPointer self(this);
    m_turn->check(trimmedText(), std::nullopt, noModels(), [self, generation](std::optional<SpeakOutcome>) {
        // A take the screen ended itself (a press, a reset, its end) is finished there.
        if (!self || generation != self->m_generation || !self->m_handsFree)
            return;
        // Out of the recorder's chunk, which the turn answers from.
        self->m_finish = self->m_s.scheduler->after(std::chrono::milliseconds(0), [self] {
            if (self)
                self->handsFreeEnded();
        });
    });
    if (m_turn->state() == SpeakingTurn::State::listening)
        setStage(PracticeStage::recording);
}

void PracticeSession::handsFreeEnded()
{
    setHandsFree(false);
    if (recording())
        m_turn->recorder().stop(false);
    if (m_turn->take()) {
        finishTake();
        return;
    }
    // Nothing heard before the time-out, or a microphone that stayed silent: what was heard was
    // room, not a take, and the band shows the outline alone again.
    emit takeStarting();
    setStage(PracticeStage::ready);
    setSoundHint(QCoreApplication::translate("Practice", kNothingHeard));
}

void PracticeSession::stopRecording()
{
    if (!recording())
        return;
    m_wait.cancel();
    m_finish.cancel();
    AudioRecorder &recorder = m_turn->recorder();
    if (!m_handsFree) {
        // The hold ends: the turn takes the held span through its gate.
        m_turn->endHold(trimmedText(), std::nullopt, noModels(), ignore);
        recorder.stop(true);
        finishTake();
        return;
    }
    // A press while listening, or while the prompt still plays: everything recorded so far is the take.
    setHandsFree(false);
    m_turn->stop();
    std::vector<float> samples = recorder.samples();
    recorder.stop(true);
    m_turn->assess(std::move(samples), trimmedText(), std::nullopt, noModels(), ignore);
    finishTake();
}

// ---- Finishing a take

void PracticeSession::finishTake()
{
    const std::optional<SpeakingTurn::Take> &take = m_turn->take();
    if (!take) {
        // A hold of 0.4 s or less: the turn's hold rule, as short as the gate's shortest take.
        m_measurement.reset();
        m_quality = RecordingQuality::tooShort;
        emit takeChanged();
        setStage(PracticeStage::ready);
        return;
    }
    m_measurement = take->gated.measurement;
    m_quality = take->gated.quality;
    emit takeChanged();
    if (*m_quality == RecordingQuality::tooShort) {
        setStage(PracticeStage::ready);
        return;
    }
    // The recorder holds the take as it ended: that is what is stored, played and assessed.
    m_turn->recorder().setSamples(take->samples);
    setStage(PracticeStage::result);
    storeTake();
    if (*m_quality == RecordingQuality::ok)
        assess(take->samples);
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
        m_turn->recorder().write(path);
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
    m_holdStarting = false;
    if (!hasMicrophone())
        return;
    m_turn->stop();
    if (recording()) {
        m_turn->recorder().stop(true);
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
