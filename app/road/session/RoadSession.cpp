#include "app/road/session/RoadSession.h"

#include <cmath>

#include <QMetaObject>
#include <QPointer>

#include "app/audio/AudioDevices.h"
#include "app/audio/AudioInput.h"
#include "app/audio/QtAudioInterruptions.h"
#include "app/audio/ReferenceLibrary.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/foundation/time/AppTime.h"
#include "app/package/model/ModelWorker.h"
#include "app/road/model/RoadTextLookup.h"
#include "app/road/session/RoadProgressStore.h"
#include "app/road/session/RoadTurnSettings.h"
#include "app/speech/NoSpeechModels.h"
#include "app/speech/SpeechModels.h"
#include "app/speech/turn/WordVoice.h"
#include "core/road/RoadSessionLines.h"
#include "core/road/Zone.h"

namespace quendal {

namespace Rules = RoadSessionRules;

namespace {

GameSoundEffect effect(GameSoundEffect::Kind kind) { return GameSoundEffect::of(kind); }

// The process's clock and scheduler outlive every session.
template <typename T> std::shared_ptr<T> unowned(T &object) { return std::shared_ptr<T>(&object, [](T *) {}); }

} // namespace

RoadSession::RoadSession(RoadGame::Level level, Services services, QObject *parent)
    : QObject(parent), m_s(std::move(services)), m_flows(m_s.scheduler),
      m_game(new RoadGame(std::move(level), {}, this)), m_turn(makeTurn()),
      m_speaker(new ReferenceSpeaker(m_s.voices, this)),
      m_sounds(std::make_unique<GameSounds>(m_s.soundOutput, *m_s.scheduler)),
      m_ambience(*m_sounds, *m_game), m_log(RoadSessionRules::wordsAreLearnerText(m_game->level().kind))
{
    if (!m_s.render) {
        m_renderer = std::make_unique<SpeechRenderer>(m_s.voices, *m_s.scheduler);
        m_s.render = [renderer = m_renderer.get()](const QString &text, const std::optional<QString> &ipa) {
            return renderer->render(text, ipa);
        };
    }
    m_references = std::make_unique<RoadReferences>(m_models, *m_turn, m_s.render, m_log);
    m_judge = std::make_unique<RoadTakeJudge>(*m_game, *m_turn, *m_references, m_stores, m_s.clock, m_log,
                                              applicationRoadTexts());
    m_player = std::make_unique<RoadReferencePlayer>(m_models, *m_speaker, *m_references, m_flows, m_s.clock);
    if (!m_s.haptic)
        m_s.haptic = [](Haptics::Notification) {};
    m_audioEvents = std::make_unique<RoadAudioEvents>(*m_game, *m_turn, m_s.interruptions, m_s.watchAudioRoutes,
                                                      [this] { pause(); });
    m_mic = std::make_unique<RoadMicrophone>(m_s.microphone, m_turn->recorder());
    connect(m_mic.get(), &RoadMicrophone::levelChanged, this, &RoadSession::micLevelChanged);
    connect(m_mic.get(), &RoadMicrophone::deniedChanged, this, &RoadSession::micDeniedChanged);
    RoadDrill::Road road{.word = [this] { return currentWord(); },
                         .presentGate = [this](const Task &task) { presentGate(task, {}); },
                         .listen = [this] { arm(true); },
                         .haptic = [this](Haptics::Notification kind) { m_s.haptic(kind); }};
    m_drill = std::make_unique<RoadDrill>(
        *m_game, *m_turn, *m_mic, *m_player, m_flows, *m_sounds,
        std::make_unique<RoadDrillJudge>(*m_game, *m_turn, *m_references, m_models, m_log), std::move(road));
    connect(m_drill.get(), &RoadDrill::activeChanged, this, &RoadSession::drillActiveChanged);
    // The recorder owns the audio session; the system voice leaves it alone.
    m_speaker->setManagesSession(false);
    connect(m_turn.get(), &SpeakingTurn::hearingChanged, this, [this] {
        if (m_turn->hearing())
            m_game->setHeardSpeech(true);
    });
}

// The gate's turn on the session's microphone, clock, scheduler and model runs.
std::unique_ptr<SpeakingTurn> RoadSession::makeTurn()
{
    SpeakingTurn::Services services{.clock = m_s.clock,
                                    .scheduler = m_s.scheduler,
                                    .worker = m_s.worker ? *m_s.worker : ModelWorker::queue(),
                                    .makeAssess = m_s.makeAssessText,
                                    .microphone = m_s.microphone,
                                    .makeAssessPhones = m_s.makeAssess};
    services.passedGate = [this](const SpeakingTurn::Take &take) { takePassedGate(take); };
    services.heardChunk = [this](double levelDBFS, double) { m_mic->hear(levelDBFS); };
    return std::make_unique<SpeakingTurn>(roadTurnSettings(m_game->level().assessable), std::move(services));
}

RoadSession::~RoadSession()
{
    m_flows.stop();
    m_turn->stop();
    m_mic->stop(true);
}

RoadSession::Services RoadSession::appServices(AudioDevices &devices)
{
    Services s{.clock = AppTime::sharedClock(),
               .scheduler = unowned(AppTime::scheduler()),
               .microphone = devices.input(),
               .soundOutput = devices.output(),
               .voices = devices.voices(),
               .watchAudioRoutes = true};
    auto interruptions = std::make_shared<QtAudioInterruptions>();
    interruptions->watch(*s.microphone);
    interruptions->watch(*s.soundOutput);
    s.interruptions = std::move(interruptions);
    return s;
}

// ---- Configuration and fields

void RoadSession::attach(const LessonModels &models, RecordingStore *store, WordListStore *wordList)
{
    m_models = models;
    m_stores.recordings = store;
    m_stores.wordList = wordList;
}

void RoadSession::setPlaybackRate(float rate)
{
    if (m_player->rate() == rate)
        return;
    m_player->setRate(rate);
    emit playbackRateChanged();
}

void RoadSession::setNoteCount(int count)
{
    if (m_noteCount == count)
        return;
    m_noteCount = count;
    emit noteCountChanged();
}

void RoadSession::setStarted(bool started)
{
    if (m_started == started)
        return;
    m_started = started;
    emit startedChanged();
}

void RoadSession::setHolding(bool holding)
{
    if (m_holding == holding)
        return;
    m_holding = holding;
    emit holdingChanged();
}

bool RoadSession::waitsForCheck() const
{
    return m_game->level().assessable && (!m_models.speech || !m_models.speech->model());
}

double RoadSession::recorderTime() const
{
    return double(recorder().samples().size()) / RoadSessionRules::kRecorderRate;
}

QString RoadSession::currentWord() const
{
    const auto &words = m_game->level().words;
    if (words.empty())
        return {};
    const std::size_t index = std::min<std::size_t>(std::size_t(std::max(0, m_game->index())), words.size() - 1);
    return QString::fromStdString(words[index]);
}

double RoadSession::monotonicSeconds() const
{
    return std::chrono::duration<double>(m_s.clock->monotonic()).count();
}

// ---- Start

void RoadSession::begin()
{
    if (m_started)
        return;
    if (waitsForCheck()) {
        m_game->setPhase(RoadPhase::waiting);
        return;
    }
    setStarted(true);
    const Task task = newFlow();
    m_mic->ensurePermission(task, [this, task](bool granted) {
        if (granted && !task->isCancelled())
            run(task, {});
    });
}

void RoadSession::start()
{
    setStarted(true);
    const Task task = newFlow();
    run(task, {});
}

void RoadSession::takeOverSessionFromLibrary()
{
    if (library() && library()->managesSession())
        library()->setManagesSession(false);
}

void RoadSession::run(const Task &task, Step done)
{
    takeOverSessionFromLibrary();
    const auto &words = m_game->level().words;
    if (!words.empty())
        m_references->prefetchVoice(QString::fromStdString(words.front()));
    if (m_sounds->enabled() || m_sounds->ambienceEnabled())
        m_sounds->startEngine();
    m_mic->ensureRecording(true, [this, task, done = std::move(done)] {
        if (task->isCancelled())
            return;
        m_game->start(now());
        m_ambience.start();
        const RoadGame::Level &level = m_game->level();
        logLine(RoadSessionLines::start(level.id, rawValue(roadZone(level)), level.words.size(), level.assessable,
                                        m_player->rate()));
        drive(task, done);
    });
}

// ---- Stop, pause, resume

void RoadSession::stopAudio(bool deactivateSession)
{
    m_flows.stop();
    m_drill->end();
    m_turn->stop();
    m_mic->stop(deactivateSession);
    m_speaker->stop();
    if (library()) {
        WordVoice::silence(*library());
        library()->setManagesSession(true);
    }
    m_sounds->stop();
}

void RoadSession::pause()
{
    switch (RoadSessionRules::pauseAction(m_game->phase())) {
    case RoadSessionRules::PauseAction::pauseRun:
        stopAudio(true);
        m_game->pause(now());
        logLine(RoadSessionLines::paused(m_game->index(), m_game->pausedFrom()));
        return;
    case RoadSessionRules::PauseAction::startAfresh:
        stopAudio(true);
        setStarted(false);
        return;
    case RoadSessionRules::PauseAction::nothing:
        return;
    }
}

void RoadSession::resume()
{
    if (m_game->phase() != RoadPhase::paused)
        return;
    const std::optional<RoadPhase> from = m_game->pausedFrom();
    logLine(RoadSessionLines::resumed(m_game->index(), from));
    const Task task = newFlow();
    continueAfterPause(task, from);
}

void RoadSession::setAutoListen(bool on)
{
    if (m_autoListen != on) {
        m_autoListen = on;
        emit autoListenChanged();
    }
    switch (RoadSessionRules::autoListenMove(on, m_game->phase(), m_holding, m_drill->active())) {
    case RoadSessionRules::AutoListenMove::disarm:
        m_game->setPhase(RoadPhase::armed);
        m_turn->stop();
        m_turn->waitForPress();
        break;
    case RoadSessionRules::AutoListenMove::rearm:
        arm(true);
        break;
    case RoadSessionRules::AutoListenMove::none:
        break;
    }
}

void RoadSession::windowStateChanged(RoadSessionRules::WindowState state)
{
    if (RoadSessionRules::pausesRoad(state))
        pause();
}

// ---- Driving

void RoadSession::drive(const Task &task, Step done)
{
    const long target = std::lround(m_game->driveTo());
    const auto &words = m_game->level().words;
    if (target >= 0 && std::size_t(target) < words.size())
        m_references->prefetchVoice(QString::fromStdString(words[std::size_t(target)]));
    const double startedAt = monotonicSeconds();
    m_mic->ensureRecording(false, [this, task, startedAt, done = std::move(done)] {
        const Step arrive = [this, task, done] {
            m_game->arrive(now());
            if (m_game->phase() == RoadPhase::finished) {
                finishRoad();
                if (done)
                    done();
                return;
            }
            presentGate(task, done);
        };
        // The recorder's start counts towards the drive.
        const double remaining = m_game->currentDriveDuration() - (monotonicSeconds() - startedAt);
        if (remaining > 0)
            wait(task, remaining, arrive);
        else if (!task->isCancelled())
            arrive();
    });
}

void RoadSession::driveOn(const Task &task, Step done)
{
    m_game->beginDrive(now(), std::nullopt, m_game->index(), m_game->index() + 1);
    m_ambience.start();
    drive(task, std::move(done));
}

void RoadSession::continueAfterPause(const Task &task, std::optional<RoadPhase> from)
{
    takeOverSessionFromLibrary();
    switch (Rules::resumeStep(from)) {
    case Rules::ResumeStep::resumeDrive:
        m_game->resumeDrive(now());
        m_ambience.start();
        drive(task, {});
        return;
    case Rules::ResumeStep::driveOn:
        driveOn(task, {});
        return;
    case Rules::ResumeStep::showDecision:
        m_game->decide();
        m_ambience.duck(Rules::kDecisionAmbience);
        return;
    case Rules::ResumeStep::presentGate:
        presentGate(task, {});
        return;
    }
}

// ---- At the gate

void RoadSession::presentGate()
{
    const Task task = newFlow();
    presentGate(task, {});
}

void RoadSession::presentGate(const Task &task, Step done)
{
    // The whole word again: whatever drill take was armed is over.
    m_drill->end();
    m_game->announce();
    m_ambience.duck(Rules::kAnnounceAmbience);
    m_mic->ensureRecording(false, [this, task, done = std::move(done)] {
        if (task->isCancelled())
            return;
        installChunkCallback();
        const RoadGateMode mode = m_game->currentMode();
        if (mode != RoadGateMode::repeatAfter) {
            wait(task, Rules::kRecallArmDelay, [this, mode, done] {
                if (m_game->phase() == RoadPhase::announcing) {
                    arm(m_autoListen);
                    logLine(RoadSessionLines::armedFor(mode, quoted(m_game->expectedAnswer())));
                }
                if (done)
                    done();
            });
            return;
        }
        playReference(task, [this, task, done](double endedAt) {
            if (task->isCancelled())
                return;
            if (m_game->phase() == RoadPhase::announcing) {
                arm(m_autoListen);
                logLine(RoadSessionLines::armedAfterReference((monotonicSeconds() - endedAt) * 1000.0));
            }
            if (done)
                done();
        });
    });
}

void RoadSession::installChunkCallback() { m_turn->hearRecorder(); }

void RoadSession::playReference(const Task &task, RoadReferencePlayer::Played done)
{
    m_player->play(task, currentWord(), std::move(done));
}

void RoadSession::arm(bool listen)
{
    m_ambience.duck(Rules::kArmAmbience);
    // Whatever the turn still heard belongs to the take before.
    m_turn->stop();
    if (listen) {
        m_game->listen();
        m_sounds->play(GameSoundEffect::of(GameSoundEffect::Kind::turn));
        listenForTake();
    } else {
        m_game->setPhase(RoadPhase::armed);
        m_turn->waitForPress();
    }
}

// ---- Hold-to-talk

void RoadSession::holdBegan()
{
    if (m_game->phase() != RoadPhase::armed || !m_mic->recording() || m_holding)
        return;
    setHolding(true);
    m_game->listen();
    // The turn holds the span from 0.2 s before the press.
    m_turn->beginHold(speechModels());
}

void RoadSession::holdEnded()
{
    if (!m_holding)
        return;
    setHolding(false);
    if (m_game->phase() != RoadPhase::listening) {
        m_turn->stop();
        return;
    }
    // A turn still busy with an earlier take armed no hold: as a hold too short.
    if (m_turn->state() != SpeakingTurn::State::listening) {
        m_game->setPhase(RoadPhase::armed);
        m_turn->waitForPress();
        return;
    }
    const Task task = newFlow();
    const std::shared_ptr<Take> take = m_judge->gateTake(currentWord());
    m_turn->endHold(take->word, take->article, speechModels(), takeAnswer(task, take));
}

// ---- Hear again, skip

void RoadSession::hearAgain()
{
    if (!Rules::canHearAgain(m_game->phase()))
        return;
    const Task task = newFlow();
    replay(task);
}

void RoadSession::replay(const Task &task)
{
    recorder().setOnChunk({});
    if (library())
        WordVoice::silence(*library());
    m_speaker->stop();
    if (m_game->currentMode() != RoadGateMode::repeatAfter)
        m_game->setRevealed(true);
    presentGate(task, {});
}

void RoadSession::skip()
{
    const Task task = newFlow();
    skip(task);
}

void RoadSession::skip(const Task &task)
{
    stopListening();
    m_game->skip(now());
    reportGateResult();
    m_ambience.duck(Rules::kSkipAmbience);
    const QString word = currentWord();
    if (m_stores.wordList)
        m_stores.wordList->add(word.toStdString(), std::string("road"));
    m_sounds->play(GameSoundEffect::of(GameSoundEffect::Kind::heart));
    setNoteCount(0);
    logLine(RoadSessionLines::skip(quoted(word.toStdString()), m_game->hearts()));
    wait(task, Rules::kSkipPause, [this, task] { driveOn(task, {}); });
}

void RoadSession::stopListening()
{
    m_drill->end();
    setHolding(false);
    m_turn->stop();
    m_mic->quiet();
}

void RoadSession::reportGateResult()
{
    if (m_game->attempts().empty() || !m_onGateResult)
        return;
    const RoadGame::Attempt &last = m_game->attempts().back();
    m_onGateResult(QString::fromStdString(last.word), last.passed && !last.revealed, last.passed && last.tries == 0);
}

// ---- Listening and the take

void RoadSession::listenForTake()
{
    QPointer<RoadSession> self(this);
    m_turn->listen(currentWord(), [self](std::optional<Samples> samples) {
        if (self)
            self->heard(std::move(samples));
    });
}

void RoadSession::heard(std::optional<Samples> samples)
{
    // Stopped, or given up on a silent microphone (which pauses the road): nothing follows.
    if (!samples && m_turn->state() != SpeakingTurn::State::nothingHeard)
        return;
    const Task task = newFlow();
    const bool drill = m_drill->active();
    if (!samples && drill)
        m_drill->end();
    // Out of the recorder's callback first: the take removes that callback.
    QPointer<RoadSession> self(this);
    std::weak_ptr<LessonTask> weak = task;
    QMetaObject::invokeMethod(
        this,
        [self, weak, drill, samples = std::move(samples)] {
            const Task alive = weak.lock();
            if (!self || !alive || alive->isCancelled())
                return;
            if (samples && drill)
                self->finishDrillTake(alive, *samples);
            else if (samples)
                self->assessTake(alive, *samples);
            else if (drill)
                self->dropTake(alive);
            else
                self->nothingHeard(alive);
        },
        Qt::QueuedConnection);
}

SpeechModels &RoadSession::speechModels() const { return m_models.speech ? *m_models.speech : noSpeechModels(); }

void RoadSession::takePassedGate(const SpeakingTurn::Take &take)
{
    stopListening();
    m_game->setPhase(RoadPhase::assessing);
    m_judge->keep(currentWord(), take.samples, take.gated.measurement.duration);
}

std::function<void(std::optional<SpeakOutcome>)> RoadSession::takeAnswer(const Task &task,
                                                                         const std::shared_ptr<Take> &take)
{
    return [self = QPointer<RoadSession>(this), task, take](std::optional<SpeakOutcome> outcome) {
        if (self && !task->isCancelled())
            self->takeJudged(task, take, std::move(outcome));
    };
}

void RoadSession::assessTake(const Task &task, Samples samples)
{
    stopListening();
    const std::shared_ptr<Take> take = m_judge->gateTake(currentWord());
    m_turn->assess(std::move(samples), take->word, take->article, speechModels(), takeAnswer(task, take));
}

void RoadSession::takeJudged(const Task &task, const std::shared_ptr<Take> &take, std::optional<SpeakOutcome> outcome)
{
    const SpeakingTurn::State state = m_turn->state();
    if (!outcome && state == SpeakingTurn::State::holdHint) {
        // A hold too short to judge: the gate waits for the button again, still listening.
        m_game->setPhase(RoadPhase::armed);
        m_turn->waitForPress();
        return;
    }
    stopListening();
    QPointer<RoadSession> self(this);
    m_judge->judge(task, take, std::move(outcome), state, [self, task](RoadTakeJudge::Verdict verdict) {
        if (!self || task->isCancelled())
            return;
        switch (verdict.kind) {
        case RoadTakeJudge::Verdict::Kind::opened:
            self->gateOpened(task);
            return;
        case RoadTakeJudge::Verdict::Kind::blocked:
            self->gateBlocked(task);
            return;
        case RoadTakeJudge::Verdict::Kind::note:
            self->showNote(task, verdict.note);
            return;
        }
    });
}

// ---- What follows a take: nothing heard, notes, the opened and the blocked gate, the soft pass,
// the drill

void RoadSession::rearm(const Task &task, bool listen)
{
    m_mic->ensureRecording(false, [this, task, listen] {
        if (task->isCancelled())
            return;
        installChunkCallback();
        arm(listen);
    });
}

// ---- Nothing heard and notes

void RoadSession::nothingHeard(const Task &task)
{
    stopListening();
    logLine(RoadSessionLines::nothingHeard(quoted(currentWord().toStdString()), m_turn->trigger().noise));
    showNote(task, m_judge->text(RoadTexts::nothingHeard));
}

void RoadSession::showNote(const Task &task, const QString &note)
{
    setNoteCount(m_noteCount + 1);
    m_game->setNote(note.toStdString());
    if (m_game->phase() != RoadPhase::note)
        m_game->setPhase(RoadPhase::note);
    wait(task, Rules::kNoteSeconds, [this, task] {
        if (m_noteCount < Rules::kNotesBeforeDecision) {
            rearm(task, m_autoListen); // without the reference again
            return;
        }
        m_game->decide();
        m_ambience.duck(Rules::kDecisionAmbience);
    });
}

// ---- Opened, blocked, soft pass

void RoadSession::gateOpened(const Task &task)
{
    m_sounds->play(effect(GameSoundEffect::Kind::open));
    m_s.haptic(Haptics::Notification::success);
    m_ambience.duck(Rules::kOpenAmbience);
    setNoteCount(0);
    m_turn->forgiveRestarts();
    reportGateResult();
    const auto &modes = m_game->level().modes;
    const std::size_t index = std::size_t(std::max(0, m_game->index()));
    const bool fromSign = !m_game->attempts().empty() && !m_game->attempts().back().revealed && index < modes.size() &&
                          modes[index] != RoadGateMode::repeatAfter;
    if (!fromSign) {
        wait(task, Rules::kOpenPause, [this, task] { driveOn(task, {}); });
        return;
    }
    // Produced from the sign alone: the learner hears the word once it is through.
    wait(task, Rules::kBeforeAnswerVoice, [this, task] {
        playReference(task, [this, task](double) {
            wait(task, Rules::kAfterAnswerVoice, [this, task] { driveOn(task, {}); });
        });
    });
}

void RoadSession::gateBlocked(const Task &task)
{
    m_sounds->play(effect(GameSoundEffect::Kind::blocked));
    m_s.haptic(Haptics::Notification::warning);
    m_ambience.duck(Rules::kBlockedAmbience);
    wait(task, Rules::kBlockedPause, [this, task] {
        if (m_game->tries() >= Rules::kSoftPassTries) {
            softPass(task);
            return;
        }
        if (m_game->currentMode() != RoadGateMode::repeatAfter)
            m_game->setRevealed(true);
        if (const auto range = m_game->syllableToDrill())
            m_drill->start(task, *range);
        else
            presentGate(task, {});
    });
}

void RoadSession::softPass(const Task &task)
{
    const QString word = currentWord();
    m_game->softPass(now());
    reportGateResult();
    if (m_stores.wordList)
        m_stores.wordList->add(word.toStdString(), std::string("review"));
    m_sounds->play(effect(GameSoundEffect::Kind::heart));
    logLine(RoadSessionLines::softPass(quoted(word.toStdString()), m_game->tries()));
    wait(task, Rules::kSoftPassPause, [this, task] { driveOn(task, {}); });
}

// ---- The syllable drill

void RoadSession::finishDrillTake(const Task &task, Samples samples)
{
    // The judgement of a drill take is no silent microphone: the turn watches no more.
    stopListening();
    m_drill->judge(task, std::move(samples));
}

void RoadSession::dropTake(const Task &task)
{
    stopListening();
    wait(task, Rules::kDropTakePause, [this, task] { presentGate(task, {}); });
}

// ---- The finish: the run merged into the road's stored progress

void RoadSession::finishRoad()
{
    stopAudio(true);
    if (m_sounds->enabled() && m_sounds->startEngine())
        m_sounds->play(GameSoundEffect::of(GameSoundEffect::Kind::finish));
    m_s.haptic(Haptics::Notification::success);
    const RoadGame::Level &level = m_game->level();
    auto loaded = RoadProgressStore::load();
    RoadProgressMap progress = loaded.isOk() ? std::move(loaded).value() : RoadProgressMap{};
    RoadProgress &record = progress[level.id];
    record = record.finished(m_game->firstTryCount(), m_game->stars(), std::int64_t(level.words.size()), now());
    RoadProgressStore::save(progress);
    Log::line(QString::fromStdString(
        RoadSessionLines::finished(level.id, m_game->stars(), m_game->skips(), m_game->bestStreak())));
    emit roadFinished();
}

} // namespace quendal
