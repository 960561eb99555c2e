#pragma once
// One drive along one road: owns the run's RoadGame, its speaking turn (with the microphone's
// recorder), its system voice, its sound player and the parts that run the road as a chain of
// steps on the user-interface thread, and wires them together. It keeps the start (waiting for
// the pronunciation check, the microphone permission), pause and resume, the stop of everything
// audible, and the finish. The parts hold their own state: the flows and their waits
// (RoadFlows), the microphone's permission, recorder and meter (RoadMicrophone), the zone's loop
// (RoadAmbience), the drive between the gates (RoadDrive), a gate's announcement, reference and
// arming (RoadGatePresenter), the words' reference voices and phones (RoadReferences) and their
// playing (RoadReferencePlayer), hold-to-talk and the take on its way to the judge
// (RoadListening), the judgement of a take (RoadTakeJudge), what follows it or a skip — notes,
// the opened and the blocked gate, the soft pass (RoadGateOutcome) — the syllable drill
// (RoadDrill), and what pauses the road from outside (RoadAudioEvents).
//
// At most one flow runs: every step that starts one cancels the previous first. Every wait
// belongs to its flow; a cancelled flow's waits end at once and the steps after them do nothing
// (steps that must not act late also check the phase).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QFuture>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/audio/AudioRecorder.h"
#include "app/audio/voice/ReferenceSpeaker.h"
#include "app/audio/voice/SpeechRenderer.h"
#include "app/foundation/devices/Haptics.h"
#include "app/foundation/time/Clock.h"
#include "app/foundation/time/Scheduler.h"
#include "app/foundation/values/Required.h"
#include "app/speech/turn/LessonModels.h"
#include "app/speech/turn/LessonTask.h"
#include "app/speech/turn/SpeakingTurn.h"
#include "app/road/model/RoadGame.h"
#include "app/road/scene/GameSounds.h"
#include "app/road/session/RoadAmbience.h"
#include "app/road/session/RoadAudioEvents.h"
#include "app/road/session/RoadDrill.h"
#include "app/road/session/RoadDrive.h"
#include "app/road/session/RoadFlows.h"
#include "app/road/session/RoadGateOutcome.h"
#include "app/road/session/RoadGatePresenter.h"
#include "app/road/session/RoadListening.h"
#include "app/road/session/RoadLog.h"
#include "app/road/session/RoadMicrophone.h"
#include "app/road/session/RoadReferencePlayer.h"
#include "app/road/session/RoadReferences.h"
#include "app/road/session/RoadStores.h"
#include "app/road/session/RoadTakeJudge.h"
#include "app/speech/PronunciationAssessor.h"
#include "core/audio/SpeechTrigger.h"
#include "core/road/RoadSessionRules.h"
#include "core/road/RoadTexts.h"

namespace quendal {

class AppSettings;
class AudioDevices;
class AudioInput;
class AudioInterruptions;
class AudioOutput;
class RecordingStore;
class SerialQueue;
class VoiceCatalog;
class WordListStore;
class WordProgressStore;

class RoadSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The road's play screen makes its session.")
    Q_PROPERTY(quendal::RoadGame *game READ gameObject CONSTANT FINAL)
    Q_PROPERTY(double micLevel READ micLevel NOTIFY micLevelChanged FINAL)
    Q_PROPERTY(bool micDenied READ micDenied NOTIFY micDeniedChanged FINAL)
    Q_PROPERTY(bool autoListen READ autoListen NOTIFY autoListenChanged FINAL)
    Q_PROPERTY(float playbackRate READ playbackRate WRITE setPlaybackRate NOTIFY playbackRateChanged FINAL)
    Q_PROPERTY(bool started READ started NOTIFY startedChanged FINAL)
    Q_PROPERTY(bool holding READ holding NOTIFY holdingChanged FINAL)
    Q_PROPERTY(int noteCount READ noteCount WRITE setNoteCount NOTIFY noteCountChanged FINAL)
    Q_PROPERTY(bool drillActive READ drillActive NOTIFY drillActiveChanged FINAL)

public:
    using PhoneResult = PronunciationAssessor::PhoneResult;
    using WordResult = PronunciationAssessor::WordResult;
    using Samples = std::vector<float>;
    using Render = RoadReferences::Render;
    // One model pass over samples for the given phone classes; runs on the model worker.
    using AssessPhones = std::function<std::vector<PhoneResult>(const Samples &samples, const std::vector<std::string> &phones)>;
    using MakeAssessPhones = std::function<AssessPhones(std::shared_ptr<const PhonemeModel>, PhonemeScoring::ClassMap,
                                                        std::shared_ptr<const Lexicon>)>;
    // One model pass over a take for a text: its word results and frames; runs on the model worker.
    using AssessText = std::function<PronunciationAssessor::Assessment(const Samples &samples, const std::string &text)>;
    using MakeAssessText = std::function<AssessText(std::shared_ptr<const PhonemeModel>, PhonemeScoring::ClassMap,
                                                    std::shared_ptr<const Lexicon>)>;
    // word, passed and not revealed, passed on the first try.
    using GateResult = RoadGateOutcome::GateResult;
    using IpaLookup = RoadReferences::IpaLookup;
    using Haptic = std::function<void(Haptics::Notification)>;

    struct Services {
        // The waits, the dates of the game and the monotonic time of the reference.
        Required<const Clock> clock;
        Required<Scheduler> scheduler;
        // The recorder's microphone; it also tells whether the app may record.
        Required<AudioInput> microphone;
        // The sound player's output.
        Required<AudioOutput> soundOutput;
        // The installed system voices.
        Required<VoiceCatalog> voices;
        // Where a finished road's progress is kept.
        Required<AppSettings> settings;
        // Empty: a SpeechRenderer over `voices`.
        Render render;
        // Where model passes run; null: the model worker.
        SerialQueue *worker = nullptr;
        // Empty: a PronunciationAssessor of the loaded parts.
        MakeAssessPhones makeAssess;
        MakeAssessText makeAssessText;
        // Pause on the system's audio devices coming and going.
        bool watchAudioRoutes = false;
        // Where interruptions of the audio come from; none: the road hears of none.
        std::shared_ptr<AudioInterruptions> interruptions;
        // The touch feedback of an opened or blocked gate and the finish; empty: none.
        Haptic haptic;
    };

    // The session of `level`, idle.
    RoadSession(RoadGame::Level level, Services services, QObject *parent = nullptr);
    ~RoadSession() override;

    // The app's: a microphone input, a sound output and the voices from `devices` (the service
    // container's), its settings store, the process's clock and scheduler, and the interruptions
    // of that input and output.
    static Services appServices(AudioDevices &devices, AppSettings &settings);

    // ---- Configuration (the play screen, right after construction)
    void attach(const LessonModels &models, RecordingStore *store, WordListStore *wordList);
    void setWordProgress(WordProgressStore *store) { m_stores.wordProgress = store; }
    void setIpaLookup(IpaLookup lookup) { m_references->setIpaLookup(std::move(lookup)); }
    void setOnGateResult(GateResult handler) { m_outcome->setOnGateResult(std::move(handler)); }
    void setPlaybackRate(float rate);

    // ---- State
    RoadGame &game() const { return *m_game; }
    AudioRecorder &recorder() const { return m_turn->recorder(); }
    // The speaking turn that judges the gate's takes.
    SpeakingTurn &turn() const { return *m_turn; }
    ReferenceSpeaker &speaker() const { return *m_speaker; }
    GameSounds &sounds() const { return *m_sounds; }
    const LessonModels &models() const { return m_models; }
    double micLevel() const { return m_mic->level(); }
    bool micDenied() const { return m_mic->denied(); }
    bool autoListen() const { return m_autoListen; }
    float playbackRate() const { return m_player->rate(); }
    bool started() const { return m_started; }
    bool holding() const { return m_listening->holding(); }
    int noteCount() const { return m_outcome->noteCount(); }
    void setNoteCount(int count) { m_outcome->setNoteCount(count); }
    bool drillActive() const { return m_drill->active(); }
    bool flowRunning() const { return m_flows.running(); }
    // Microphone restarts after a stall since the last gate that opened (the turn's watchdog's).
    int stallRecoveries() const { return m_turn->restarts(); }
    bool watching() const { return m_turn->watching(); }
    // The assessable level waits for the pronunciation check: no package, or no model loaded.
    bool waitsForCheck() const;
    // Seconds of audio the recorder holds.
    double recorderTime() const;
    // The word of the current gate (the last word past the end; empty without words).
    QString currentWord() const;

    // ---- Lifecycle
    // Starts the road unless started: waits for the check (phase waiting) or asks for the
    // microphone and starts.
    void begin();
    // A new start of the road as the flow, without asking for the microphone again (the road
    // summary's "again"); the session counts as started.
    void start();
    // Stops everything audible and every flow; the game's phase stays.
    void stopAudio(bool deactivateSession);
    void pause();
    void resume();
    void setAutoListen(bool on);
    // The window or application changed: hidden, minimised and suspended pause a running road,
    // a lost focus alone does not.
    void windowStateChanged(RoadSessionRules::WindowState state);

    // ---- At a gate
    // The current gate announced, its reference played and armed, as the new flow.
    void presentGate();
    void holdBegan() { m_listening->holdBegan(); }
    void holdEnded() { m_listening->holdEnded(); }
    void hearAgain();
    // Skips the current gate, as the new flow.
    void skip();
    // Listening ends: the drill and hold flags, the chunk callback and the level meter.
    void stopListening() { m_listening->stop(); }
    void reportGateResult() { m_outcome->reportGateResult(); }

    // ---- Parts
    // The reference voices and phones of the road's words.
    RoadReferences &references() const { return *m_references; }
    // What pauses the road from outside its gate cycle.
    RoadAudioEvents &audioEvents() const { return *m_audioEvents; }

signals:
    void micLevelChanged();
    void micDeniedChanged();
    void autoListenChanged();
    void playbackRateChanged();
    void startedChanged();
    void holdingChanged();
    void noteCountChanged();
    void drillActiveChanged();
    // The car has passed the last gate and the road's progress is stored.
    void roadFinished();

private:
    using Task = std::shared_ptr<LessonTask>;

    RoadGame *gameObject() const { return m_game; }
    std::unique_ptr<SpeakingTurn> makeTurn();
    Task newFlow() { return m_flows.next(); }
    Instant now() const { return m_s.clock->now(); }
    static void logLine(const std::string &line) { RoadLog::line(line); }
    ReferenceLibrary *library() const { return m_models.references; }

    void finishRoad();

    void setStarted(bool started);

    Services m_s;
    RoadFlows m_flows;
    // Attached after construction; the parts that need them read them at every call.
    LessonModels m_models;
    RoadStores m_stores;
    RoadGame *m_game;
    // A gate's take goes through the speaking turn with the standard limits; it owns the
    // microphone's recorder, which the session starts, stops and reads.
    std::unique_ptr<SpeakingTurn> m_turn;
    ReferenceSpeaker *m_speaker;
    std::unique_ptr<GameSounds> m_sounds;
    RoadAmbience m_ambience;
    std::unique_ptr<SpeechRenderer> m_renderer;
    RoadLog m_log;
    std::unique_ptr<RoadReferences> m_references;
    std::unique_ptr<RoadTakeJudge> m_judge;
    std::unique_ptr<RoadReferencePlayer> m_player;
    std::unique_ptr<RoadAudioEvents> m_audioEvents;
    std::unique_ptr<RoadMicrophone> m_mic;
    std::unique_ptr<RoadDrill> m_drill;
    std::unique_ptr<RoadGateOutcome> m_outcome;
    std::unique_ptr<RoadListening> m_listening;
    std::unique_ptr<RoadGatePresenter> m_gate;
    std::unique_ptr<RoadDrive> m_drive;

    bool m_autoListen = true;
    bool m_started = false;
};

} // namespace quendal
