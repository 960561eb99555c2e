/*
 * Builds the parts of one road's run, connects them, and turns each request to start, resume,
 * replay or skip into a flow. Such a request takes a fresh task from m_flows, which ends the flow
 * before it, and hands that task to the drive, the gate presenter or the outcome. The parts share
 * m_game, the speaking turn, and the models and stores that attach() fills in after construction.
 * stopAudio() is the common way down for pausing and finishing and leaves the game's phase alone,
 * so pause() can still work from it. When the drive reports the end, finishRoad() merges the run
 * into the stored progress and emits roadFinished().
 */
#include "app/road/session/RoadSession.h"

#include "app/audio/AudioDevices.h"
#include "app/audio/AudioInput.h"
#include "app/audio/QtAudioInterruptions.h"
#include "app/audio/ReferenceLibrary.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/time/AppTime.h"
#include "app/package/model/ModelWorker.h"
#include "app/road/model/RoadTextLookup.h"
#include "app/road/session/RoadDrive.h"
#include "app/road/session/RoadGateOutcome.h"
#include "app/road/session/RoadGatePresenter.h"
#include "app/road/session/RoadListening.h"
#include "app/road/session/RoadProgressStore.h"
#include "app/road/session/RoadTurnSettings.h"
#include "app/speech/SpeechModels.h"
#include "app/speech/turn/WordVoice.h"
#include "core/road/RoadSessionLines.h"

namespace quendal {

namespace Rules = RoadSessionRules;

namespace {

// The process's clock and scheduler outlive every session.
template <typename T> std::shared_ptr<T> unowned(T &object) { return std::shared_ptr<T>(&object, [](T *) {}); }

} // namespace

// The initialisers run in the order the header declares the members, and several depend on it:
// makeTurn() reads m_s and m_game, the ambience takes the sounds and the game, and the log asks
// the game for its level. The game and the speaker are raw pointers because they are Qt children
// of the session, which deletes them.
RoadSession::RoadSession(RoadGame::Level level, Services services, QObject *parent)
    : QObject(parent), m_s(std::move(services)), m_flows(m_s.scheduler),
      m_game(new RoadGame(std::move(level), LearnLanguage::current(*m_s.settings).rawValue().toStdString(), {}, this)), m_turn(makeTurn()),
      m_speaker(new ReferenceSpeaker(m_s.voices, this)),
      m_sounds(std::make_unique<GameSounds>(m_s.soundOutput, *m_s.scheduler)),
      m_ambience(*m_sounds, *m_game), m_log(RoadSessionRules::wordsAreLearnerText(m_game->level().kind))
{
    // The fallback renderer belongs to the session, and the callback holds only a bare pointer to
    // it. That holds because m_renderer is declared before m_references and so is destroyed after
    // it.
    if (!m_s.render) {
        m_renderer = std::make_unique<SpeechRenderer>(m_s.voices, *m_s.scheduler);
        m_s.render = [renderer = m_renderer.get()](const QString &text, const std::optional<QString> &ipa) {
            return renderer->render(text, ipa);
        };
    }
    // m_models is still empty here. It goes in by reference, so attach() must assign to this same
    // member for the parts to see the models.
    m_references = std::make_unique<RoadReferences>(m_models, *m_turn, m_s.render, m_log);
    m_judge = std::make_unique<RoadTakeJudge>(*m_game, *m_turn, *m_references, m_stores, m_s.clock, m_log,
                                              applicationRoadTexts());
    m_player = std::make_unique<RoadReferencePlayer>(m_models, *m_speaker, *m_references, m_flows, m_s.clock);
    // An empty handler becomes one that does nothing, so the callbacks below and finishRoad() can
    // call it without a check.
    if (!m_s.haptic)
        m_s.haptic = [](Haptics::Notification) {};
    m_audioEvents = std::make_unique<RoadAudioEvents>(*m_game, *m_turn, m_s.interruptions, m_s.watchAudioRoutes,
                                                      [this] { pause(); });
    m_mic = std::make_unique<RoadMicrophone>(m_s.microphone, m_turn->recorder());
    connect(m_mic.get(), &RoadMicrophone::levelChanged, this, &RoadSession::micLevelChanged);
    connect(m_mic.get(), &RoadMicrophone::deniedChanged, this, &RoadSession::micDeniedChanged);
    // These callbacks look up m_gate when they run, not now: the presenter is made further down
    // and itself needs the drill. The drill must therefore not call them while the session is
    // being constructed.
    RoadDrill::Road road{.word = [this] { return currentWord(); },
                         .presentGate = [this](const Task &task) { m_gate->present(task, {}); },
                         .listen = [this] { m_gate->arm(true); },
                         .haptic = [this](Haptics::Notification kind) { m_s.haptic(kind); }};
    m_drill = std::make_unique<RoadDrill>(
        *m_game, *m_turn, *m_mic, *m_player, m_flows, *m_sounds,
        std::make_unique<RoadDrillJudge>(*m_game, *m_turn, *m_references, m_models, m_log), std::move(road));
    connect(m_drill.get(), &RoadDrill::activeChanged, this, &RoadSession::drillActiveChanged);
    // The outcome drives on through m_drive and rearms through m_gate, neither of which exists
    // yet; capturing the session instead of the parts breaks that circle.
    RoadGateOutcome::Road gate{.word = [this] { return currentWord(); },
                               .autoListen = [this] { return m_autoListen; },
                               .stopListening = [this] { stopListening(); },
                               .rearm = [this](const Task &task, bool listen) { m_gate->rearm(task, listen); },
                               .presentGate = [this](const Task &task) { m_gate->present(task, {}); },
                               .driveOn = [this](const Task &task) { m_drive->driveOn(task, {}); },
                               .haptic = [this](Haptics::Notification kind) { m_s.haptic(kind); }};
    m_outcome = std::make_unique<RoadGateOutcome>(*m_game, *m_turn, m_flows, *m_sounds, m_ambience, *m_drill,
                                                  *m_player, *m_judge, m_stores, m_s.clock, m_log, std::move(gate));
    connect(m_outcome.get(), &RoadGateOutcome::noteCountChanged, this, &RoadSession::noteCountChanged);
    m_listening = std::make_unique<RoadListening>(*m_game, *m_turn, *m_mic, *m_drill, *m_judge, m_flows, *m_outcome,
                                                  m_models, [this] { return currentWord(); });
    connect(m_listening.get(), &RoadListening::holdingChanged, this, &RoadSession::holdingChanged);
    // The presenter takes the drill and the listening by reference, so both must be made before
    // it, and the drive, which takes the presenter, comes after.
    m_gate = std::make_unique<RoadGatePresenter>(
        *m_game, *m_turn, *m_mic, m_flows, m_ambience, *m_sounds, *m_player, *m_speaker, *m_drill, *m_listening,
        m_models, m_s.clock, m_log,
        RoadGatePresenter::Road{.word = [this] { return currentWord(); },
                                .autoListen = [this] { return m_autoListen; }});
    m_drive = std::make_unique<RoadDrive>(*m_game, *m_mic, *m_references, *m_player, *m_sounds, m_ambience, m_flows,
                                          *m_gate, m_models, m_s.clock, [this] { finishRoad(); });
    // The recorder owns the audio session; the system voice leaves it alone.
    m_speaker->setManagesSession(false);
    // Only the start of hearing is passed on. When hearing ends the flag stays set, so this
    // connection never clears it.
    connect(m_turn.get(), &SpeakingTurn::hearingChanged, this, [this] {
        if (m_turn->hearing())
            m_game->setHeardSpeech(true);
    });
}

// The gate's turn on the session's microphone, clock, scheduler and model runs.
std::unique_ptr<SpeakingTurn> RoadSession::makeTurn()
{
    // Runs from the constructor's initialiser list, before m_listening and m_mic exist. The two
    // callbacks below read those members only when called, so the turn must not report takes or
    // chunks until construction is over.
    SpeakingTurn::Services services{.clock = m_s.clock,
                                    .scheduler = m_s.scheduler,
                                    .worker = m_s.worker ? *m_s.worker : ModelWorker::queue(),
                                    .makeAssess = m_s.makeAssessText,
                                    .microphone = m_s.microphone,
                                    .makeAssessPhones = m_s.makeAssess};
    services.passedGate = [this](const SpeakingTurn::Take &take) { m_listening->passedGate(take); };
    services.heardChunk = [this](double levelDBFS, double) { m_mic->hear(levelDBFS); };
    return std::make_unique<SpeakingTurn>(roadTurnSettings(m_game->level().assessable), std::move(services));
}

RoadSession::~RoadSession()
{
    // The flows go first, so that stopping the turn and the microphone cannot set off a further
    // step. All of this happens in the destructor's body, while the parts are still alive.
    m_flows.stop();
    m_turn->stop();
    m_mic->stop(true);
}

RoadSession::Services RoadSession::appServices(AudioDevices &devices, AppSettings &settings)
{
    // The fields left out keep their defaults: the constructor then supplies the renderer and the
    // silent haptic, and makeTurn() the model worker's queue.
    Services s{.clock = AppTime::sharedClock(),
               .scheduler = unowned(AppTime::scheduler()),
               .microphone = devices.input(),
               .soundOutput = devices.output(),
               .voices = devices.voices(),
               .settings = settings,
               .watchAudioRoutes = true};
    // Both devices are watched by one object, so an interruption of either the input or the output
    // reaches the road by the same way.
    auto interruptions = std::make_shared<QtAudioInterruptions>();
    interruptions->watch(*s.microphone);
    interruptions->watch(*s.soundOutput);
    s.interruptions = std::move(interruptions);
    return s;
}

// ---- Configuration and fields

void RoadSession::attach(const LessonModels &models, RecordingStore *store, WordListStore *wordList)
{
    // Assigned in place, since the parts hold references to these members. The word progress store
    // is not touched here; setWordProgress() sets it separately.
    m_models = models;
    m_stores.recordings = store;
    m_stores.wordList = wordList;
}

void RoadSession::setPlaybackRate(float rate)
{
    // An unchanged rate returns before the signal, so a property binding that writes the same
    // value back causes no further notification.
    if (m_player->rate() == rate)
        return;
    m_player->setRate(rate);
    emit playbackRateChanged();
}

void RoadSession::setStarted(bool started)
{
    if (m_started == started)
        return;
    m_started = started;
    emit startedChanged();
}

bool RoadSession::waitsForCheck() const
{
    // A level that is not assessable never waits. Otherwise both the speech package and its loaded
    // model are needed, and the package pointer is tested first because it may be null.
    return m_game->level().assessable && (!m_models.speech || !m_models.speech->model());
}

double RoadSession::recorderTime() const
{
    // The count is converted before the division, so fractions of a second are kept.
    return double(recorder().samples().size()) / RoadSessionRules::kRecorderRate;
}

QString RoadSession::currentWord() const
{
    const auto &words = m_game->level().words;
    // This test must come before the clamp: with no words, size() - 1 would wrap around to a huge
    // index.
    if (words.empty())
        return {};
    // Clamped at both ends: with five words, an index of -1 gives word 0 and an index of 5 gives
    // word 4.
    const std::size_t index = std::min<std::size_t>(std::size_t(std::max(0, m_game->index())), words.size() - 1);
    return QString::fromStdString(words[index]);
}

// ---- Start

void RoadSession::begin()
{
    if (m_started)
        return;
    // The session stays not started while it waits, so a later begin() can get past the first
    // check once the model is loaded.
    if (waitsForCheck()) {
        m_game->setPhase(RoadPhase::waiting);
        return;
    }
    // Set before the permission is asked for, so a second begin() during the question returns at
    // once and does not cancel this flow.
    setStarted(true);
    const Task task = newFlow();
    m_mic->ensurePermission(task, [this, task](bool granted) {
        // The answer may come late. If a pause or a newer flow has cancelled the task by then, the
        // drive must not start.
        if (granted && !task->isCancelled())
            m_drive->start(task, {});
    });
}

void RoadSession::start()
{
    setStarted(true);
    const Task task = newFlow();
    m_drive->start(task, {});
}

// ---- Stop, pause, resume

void RoadSession::stopAudio(bool deactivateSession)
{
    // Cancelling the flows first ends their waits, so nothing stopped below is started again by a
    // pending step.
    m_flows.stop();
    m_drill->end();
    m_turn->stop();
    m_mic->stop(deactivateSession);
    m_speaker->stop();
    // There may be no library, as attach() can come later or bring none.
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
        // The audio stops before the game is paused, and the log line comes last because it
        // reports the phase the game was paused from.
        m_game->pause(now());
        logLine(RoadSessionLines::paused(m_game->index(), m_game->pausedFrom()));
        return;
    case RoadSessionRules::PauseAction::startAfresh:
        stopAudio(true);
        // Clearing the flag lets begin() run the whole start again, including the wait for the
        // check and the microphone question.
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
    // Copied before the drive takes over, so the phase to return to does not depend on what the
    // resumed game does with its own record.
    const std::optional<RoadPhase> from = m_game->pausedFrom();
    logLine(RoadSessionLines::resumed(m_game->index(), from));
    const Task task = newFlow();
    m_drive->resume(task, from);
}

void RoadSession::setAutoListen(bool on)
{
    if (m_autoListen != on) {
        m_autoListen = on;
        emit autoListenChanged();
    }
    // Evaluated even when the setting did not change; only the signal above depends on a change.
    switch (RoadSessionRules::autoListenMove(on, m_game->phase(), holding(), m_drill->active())) {
    case RoadSessionRules::AutoListenMove::disarm:
        // Hands-free listening gives way to hold-to-talk at the same gate: the running turn is
        // stopped and then waits for a press, with no new flow and no replay of the reference.
        m_game->setPhase(RoadPhase::armed);
        m_turn->stop();
        m_turn->waitForPress();
        break;
    case RoadSessionRules::AutoListenMove::rearm:
        m_gate->arm(true);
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

// ---- At the gate

void RoadSession::presentGate()
{
    const Task task = newFlow();
    m_gate->present(task, {});
}

// ---- Hear again, skip

void RoadSession::hearAgain()
{
    // Checked before newFlow(), because taking a flow cancels the running one; a press at the
    // wrong moment must leave the road as it is.
    if (!Rules::canHearAgain(m_game->phase()))
        return;
    const Task task = newFlow();
    m_gate->replay(task);
}

void RoadSession::skip()
{
    const Task task = newFlow();
    m_outcome->skip(task);
}

// ---- The finish: the run merged into the road's stored progress

void RoadSession::finishRoad()
{
    // This also ends the flow that led here and silences the game sounds, so the finish sound has
    // to come after it, with the engine started again.
    stopAudio(true);
    if (m_sounds->enabled() && m_sounds->startEngine())
        m_sounds->play(GameSoundEffect::of(GameSoundEffect::Kind::finish));
    m_s.haptic(Haptics::Notification::success);
    const RoadGame::Level &level = m_game->level();
    auto loaded = RoadProgressStore::load(*m_s.settings);
    RoadProgressMap progress = loaded.isOk() ? std::move(loaded).value() : RoadProgressMap{};
    // A road finished for the first time gets a default record here. The reference points into the
    // map, so assigning to it updates what is saved below.
    RoadProgress &record = progress[level.id];
    record = record.finished(m_game->firstTryCount(), m_game->stars(), std::int64_t(level.words.size()), now());
    // Saved before roadFinished() is emitted, so a receiver that reads the store finds this run in
    // it.
    RoadProgressStore::save(*m_s.settings, progress);
    Log::line(QString::fromStdString(
        RoadSessionLines::finished(level.id, m_game->stars(), m_game->skips(), m_game->bestStreak())));
    emit roadFinished();
}

} // namespace quendal
