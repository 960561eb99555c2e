// The session's state, construction, start, recorder, stop, pause and resume.
#include "app/road/session/RoadSession.h"

#include <cmath>
#include <stdexcept>

#include <QPointer>

#include "app/audio/AudioDevices.h"
#include "app/audio/AudioInput.h"
#include "app/audio/QtAudioInterruptions.h"
#include "app/audio/ReferenceLibrary.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/time/AppTime.h"
#include "app/speech/turn/WordVoice.h"
#include "app/road/model/RoadTextLookup.h"
#include "app/speech/SpeechModels.h"
#include "core/road/RoadSessionLines.h"
#include "core/road/Zone.h"

namespace quendal {

namespace {

RoadSession::Services required(RoadSession::Services s)
{
    if (!s.clock || !s.scheduler || !s.microphone || !s.soundOutput || !s.voices)
        throw std::invalid_argument("a road session needs its clock, scheduler, microphone, sound output and voices");
    return s;
}

// The process's clock and scheduler outlive every session.
template <typename T> std::shared_ptr<T> unowned(T &object) { return std::shared_ptr<T>(&object, [](T *) {}); }

} // namespace

RoadSession::RoadSession(RoadGame::Level level, Services services, QObject *parent)
    : QObject(parent), m_s(required(std::move(services))), m_flows(m_s.scheduler), m_game(new RoadGame(std::move(level), {}, this)),
      m_turn(makeTurn()),
      m_speaker(new ReferenceSpeaker(m_s.voices, this)),
      m_sounds(std::make_unique<GameSounds>(m_s.soundOutput, *m_s.scheduler)),
      m_log(RoadSessionRules::wordsAreLearnerText(m_game->level().kind))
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
        m_s.haptic = [](Haptics::Notification kind) { Haptics::instance()->notify(kind); };
    m_audioEvents = std::make_unique<RoadAudioEvents>(*m_game, *m_turn, m_s.interruptions, m_s.watchAudioRoutes,
                                                      [this] { pause(); });
    m_mic = std::make_unique<RoadMicrophone>(m_s.microphone, m_turn->recorder());
    connect(m_mic.get(), &RoadMicrophone::levelChanged, this, &RoadSession::micLevelChanged);
    connect(m_mic.get(), &RoadMicrophone::deniedChanged, this, &RoadSession::micDeniedChanged);
    // The recorder owns the audio session; the system voice leaves it alone.
    m_speaker->setManagesSession(false);
    connect(m_turn.get(), &SpeakingTurn::hearingChanged, this, [this] {
        if (m_turn->hearing())
            m_game->setHeardSpeech(true);
    });
}

// The gate's turn on the session's microphone, clock, scheduler and model runs. A level that is
// not assessed needs its take only heard: the turn runs no model for it.
std::unique_ptr<SpeakingTurn> RoadSession::makeTurn()
{
    SpeakingTurn::Services services;
    services.clock = m_s.clock;
    services.scheduler = m_s.scheduler;
    services.worker = m_s.worker;
    services.makeAssess = m_s.makeAssessText;
    services.makeAssessPhones = m_s.makeAssess;
    services.input = m_s.microphone;
    services.passedGate = [this](const SpeakingTurn::Take &take) { takePassedGate(take); };
    services.heardChunk = [this](double levelDBFS, double) { m_mic->hear(levelDBFS); };
    const auto judge = m_game->level().assessable ? SpeakingTurnJudge::assessment : SpeakingTurnJudge::listenOnly;
    const SpeakingTurnSettings settings =
        SpeakingTurnSettings::create(QualityThresholds::standard(), judge)
            // A gate's word is often one short syllable said on a quick press: a press of more
            // than 0.15 s is a take, and the gate's own shortest take tells one too short.
            .withShortestHold(RoadSessionRules::kShortestHold)
            // The road starts only once the model is loaded; one lost on the way is told at the
            // take as a note, never waited for while the learner holds the button.
            .withoutModelWait()
            // The arming sound plays in the first fifth of a second: the trigger would take it
            // for the learner's voice.
            .withFeedLead(RoadSessionRules::kUnfedLead)
            // The gate waits on a live microphone also while the button is up or held. A second
            // stall before a gate opens is no passing fault: the road pauses rather than restart
            // again, and an opened gate forgives the restart.
            .withWatchdog(SpeakingTurnWatch::everyCapture, RoadSessionRules::kStallRestarts,
                          SpeakingTurnRestarts::untilForgiven);
    return std::make_unique<SpeakingTurn>(settings, std::move(services));
}

RoadSession::~RoadSession()
{
    m_flows.stop();
    m_turn->stop();
    m_mic->stop(true);
}

RoadSession::Services RoadSession::appServices(AudioDevices &devices)
{
    Services s;
    s.clock = AppTime::sharedClock();
    s.scheduler = unowned(AppTime::scheduler());
    s.microphone = devices.input();
    s.soundOutput = devices.output();
    s.voices = devices.voices();
    s.watchAudioRoutes = true;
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

void RoadSession::setDrillActive(bool active)
{
    if (m_drillActive == active)
        return;
    m_drillActive = active;
    emit drillActiveChanged();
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

// ---- Flows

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
        startAmbience();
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
    setDrillActive(false);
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
    switch (RoadSessionRules::autoListenMove(on, m_game->phase(), m_holding, m_drillActive)) {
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

} // namespace quendal
