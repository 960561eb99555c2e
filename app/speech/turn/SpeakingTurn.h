#pragma once
// The speaking turn: one spoken attempt at a word, from the microphone to its verdict. It runs
// recorder -> trigger (hands-free or hold) -> watchdog -> quality gate -> model run, and hands
// back a SpeakingTurn::Outcome, or ends in a state that says why there is none. The screen's
// SpeakingTurnSettings, fixed when it is made, give the gate's limits and what a take that passes
// is for. It owns its capture (SpeakingTurnCapture: the recorder and its warm-up, the
// hands-free and hold captures, the trigger and the watchdog) and its state, and stores nothing
// per word. The turn itself holds the fields, the wait for the phoneme model, the gate, the one
// model run (with one retry on a model reloaded for the processor alone) for the assessment of a
// captured take, for given phone classes or for a text the screen scores, and the failure states.
// The microphone stays warm between attempts unless the settings release it after each take.
//
// Lives on the user-interface thread; only the assessment runs on the model worker, on copies.
// Every write of a field notifies only when the value changes.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/audio/AudioRecorder.h"
#include "app/foundation/time/Clock.h"
#include "app/foundation/time/Scheduler.h"
#include "app/speech/PronunciationAssessor.h"
#include "app/speech/SpeakCheckState.h"
#include "app/speech/SpeakOutcome.h"
#include "app/speech/SpeechModels.h"
#include "app/foundation/values/Required.h"
#include "app/speech/turn/SpeakingTurnCapture.h"
#include "app/speech/turn/SpeakingTurnSettings.h"
#include "app/speech/turn/TurnGate.h"
#include "app/speech/turn/TurnMicrophone.h"
#include "core/audio/RecordingQuality.h"
#include "core/audio/SpeechTrigger.h"
#include "core/time/Instant.h"

namespace quendal {

class AudioInput;
class SerialQueue;

class SpeakingTurn : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The screens' models make their speaking turns.")
    Q_PROPERTY(CheckState state READ stateValue NOTIFY stateChanged)
    Q_PROPERTY(double level READ level NOTIFY levelChanged)
    // While listening hands-free: the learner's voice has begun and the take is being heard.
    Q_PROPERTY(bool hearing READ hearing NOTIFY hearingChanged)

public:
    using State = SpeakCheckState;
    // The state as QML reads it, in the order of SpeakCheckState. Capitalised: QML reads enum
    // values only so (SpeakingTurn.Listening).
    enum class CheckState {
        Idle,
        Preparing,
        Listening,
        Assessing,
        Done,
        NothingHeard,
        NoModel,
        MicDenied,
        MicFailed,
        CheckFailed,
        HoldHint,
        PoorTake,
    };
    Q_ENUM(CheckState)

    using Outcome = SpeakOutcome;
    // Runs one take through the model: the text's word results and the frames they were scored on.
    using Assess = std::function<PronunciationAssessor::Assessment(const std::vector<float> &samples, const std::string &text)>;
    // Builds the assessment of the loaded parts; the real one wraps a PronunciationAssessor.
    using MakeAssess = std::function<Assess(std::shared_ptr<const PhonemeModel>, PhonemeScoring::ClassMap,
                                            std::shared_ptr<const Lexicon>)>;

    using Phones = std::vector<PronunciationAssessor::PhoneResult>;
    // Runs one take through the model for exactly the given phone classes: one result per class.
    using AssessPhones = std::function<Phones(const std::vector<float> &samples, const std::vector<std::string> &phones)>;
    using MakeAssessPhones = std::function<AssessPhones(std::shared_ptr<const PhonemeModel>, PhonemeScoring::ClassMap,
                                                        std::shared_ptr<const Lexicon>)>;

    // The model wait gives up after this long, and looks again this often.
    static constexpr std::chrono::milliseconds kModelWait{30000};
    static constexpr std::chrono::milliseconds kModelPoll{200};

    // What the turn is built with; anything left empty but the microphone is the real,
    // process-wide one.
    // A take that reached the gate: its samples and the gate's measurement and verdict.
    struct Take {
        std::vector<float> samples;
        GatedTake gated;
    };

    struct Services {
        std::shared_ptr<const Clock> clock;
        std::shared_ptr<Scheduler> scheduler;
        // Where the assessment runs (the model worker, ModelWorker::queue()).
        Required<SerialQueue> worker;
        MakeAssess makeAssess;
        // The microphone behind the recorder.
        TurnMicrophone microphone;
        // A take that passed the gate (the one take() then holds), before the model runs (or
        // instead of it when the take is only heard): where a screen keeps it. Empty: nothing is kept.
        std::function<void(const Take &)> passedGate;
        // Every chunk the turn hears (its level in dBFS and the recorder's seconds), before the
        // turn acts on it: for a screen's own meter. Empty: nothing is told.
        std::function<void(double levelDBFS, double secondsHeld)> heardChunk;
        // Builds the run for given phone classes of the loaded parts; empty: a PronunciationAssessor's.
        MakeAssessPhones makeAssessPhones;
    };

    SpeakingTurn(SpeakingTurnSettings settings, Services services, QObject *parent = nullptr);
    ~SpeakingTurn() override;

    State state() const { return m_state; }
    void setState(State state);
    CheckState stateValue() const { return CheckState(int(m_state)); }
    // Input level 0 … 1 while a capture runs, 0 otherwise.
    double level() const { return m_level; }
    bool hearing() const { return m_hearing; }
    AudioRecorder &recorder() const { return m_capture->recorder(); }
    const SpeakingTurnSettings &settings() const { return m_settings; }
    // The quality gate's verdict on the last take that reached it; none before one.
    std::optional<RecordingQuality> quality() const { return m_quality; }
    // The current capture's take once it reached the gate; none from the arming of a capture
    // until then. For the screens that keep a take or score it themselves.
    const std::optional<Take> &take() const { return m_take; }

    // The model, class map and lexicon are all there.
    static bool isModelReady(const SpeechModels &models) { return models.isReady(); }

    // Calls `done` with true once the model is available: at once when it is, else after
    // waiting (preparing, polling every 0.2 s) for at most 30 s while the store checks,
    // compiles or is ready. Gives false (noModel and a W line) when the store is in no state
    // worth waiting for, or the wait ran out or was cancelled. `models` must outlive the wait.
    void waitForModel(SpeechModels &models, std::function<void(bool)> done);
    // Ends a running model wait now, as the caller's task being cancelled would.
    void cancelModelWait();

    // Puts a captured take of `word` (after `article` when one is expected) through the quality
    // gate and the model, and calls `done` with the outcome (done), or with none: nothingHeard
    // when the gate finds it too short or no speech, poorTake when it finds it too quiet, too
    // loud or too noisy (quality() says which), noModel without model (once a model still
    // loading was waited for, unless the settings say not to), checkFailed when the
    // assessment failed also after one retry on the model reloaded for the processor alone. A
    // listen-only turn gives an outcome without phones once the take passes the gate, and needs
    // no model, and so does a turn whose screen recognises or scores the take itself. A take that
    // passes goes to the services' `passedGate` first. `done` is not called
    // once the turn is gone. `models` must outlive the assessment.
    void assess(std::vector<float> samples, const QString &word, std::optional<Article> article, SpeechModels &models,
                std::function<void(std::optional<Outcome>)> done);

    // Whose model run it is: the turn's own, whose state tells the wait, a missing model and a
    // failure; or one beside the turn's capture (a reference's phones), which never waits, leaves
    // the state, the take and the quality alone and only logs what went wrong.
    enum class RunState { told, leftAlone };

    // One model run for exactly `phones` on `samples` (a syllable's phone classes, a reference's
    // phones), as a take's assessment runs: after the wait for a model still loading (unless the
    // settings say not to), on the model worker, once more on the model reloaded for the
    // processor alone when it fails (checkFailed after that). `done` gets one result per class,
    // or none: noModel without model, or the failed run. No gate, and `done` is not called once
    // the turn is gone. `models` must outlive the run.
    void assessPhones(std::vector<float> samples, std::vector<std::string> phones, SpeechModels &models,
                      std::function<void(std::optional<Phones>)> done, RunState runState = RunState::told);

    // One model run for `text` on a take the screen scores itself: its word results and the
    // frames they were scored on. Waits, runs and retries as assessPhones() does, assessing
    // meanwhile and done after it; `done` gets none with noModel or checkFailed (runError() says
    // why the run failed). `models` must outlive the run.
    void assessText(std::vector<float> samples, const QString &text, SpeechModels &models,
                    std::function<void(std::optional<PronunciationAssessor::Assessment>)> done);
    // Why the turn's last model run failed for good; empty before one did.
    const QString &runError() const { return m_runError; }

    // ---- Capture (the turn's SpeakingTurnCapture)

    // Makes sure the microphone records and its chunks reach the check; `done` gets whether it
    // does. Calls during a running warm-up join it. On failure: micDenied or micFailed and an E line.
    void warm(std::function<void(bool)> done);
    // A warm-up is running.
    bool isWarming() const { return m_capture->isWarming(); }
    // One hands-free capture of `word` on the recorder as the screen keeps it (started and
    // emptied by the screen, its chunks handed to the turn by hearRecorder()): no model wait, no
    // warm-up and no assessment. `heard` gets the take the trigger cut, for the screen to hand to
    // assess() or score itself; none at once while another capture is on its way, none after the
    // time-out (nothingHeard), after the watchdog gave up (micFailed) or after stop().
    void listen(const QString &word, std::function<void(std::optional<std::vector<float>>)> heard);
    // The screen waits for the hold button on a live microphone: with the settings watching every
    // capture, the watchdog watches it meanwhile. beginHold() and stop() end the wait.
    void waitForPress();
    // Hands the recorder's chunks to the turn (again): for a screen that starts its recorder
    // itself instead of through warm().
    void hearRecorder();
    // With restarts counted until forgiven: the watchdog may restart the microphone the
    // settings' most times again.
    void forgiveRestarts() { m_capture->forgiveRestarts(); }
    // Microphone restarts counted so far (see SpeakingTurnRestarts).
    int restarts() const { return m_capture->restarts(); }
    // The hands-free trigger of the current or last capture (its noise estimate, for the log).
    const SpeechTrigger &trigger() const { return m_capture->trigger(); }
    // The watchdog is due to look at the microphone again.
    bool watching() const { return m_capture->watching(); }
    // One hands-free capture and assessment of `word`: waits for the model (unless the settings
    // say not to), warms the microphone, listens until the trigger finds the utterance (or 6 s
    // pass without one: nothingHeard) and hands the segment to assess(). `done` gets none at once while another
    // capture is on its way, listening or assessing, and none after stop(). `models` must outlive it.
    void check(const QString &word, std::optional<Article> article, SpeechModels &models,
               std::function<void(std::optional<Outcome>)> done);
    // The hold button was pressed: once the model and microphone are ready, the held span
    // starts 0.2 s before that moment. A release meanwhile ends it (holdHint when the release
    // came during the warm-up). `models` must outlive it.
    void beginHold(SpeechModels &models);
    // The hold button was let go: the held span is assessed when it is longer than the settings'
    // shortest hold (0.4 s unless set), else holdHint. None when no hold capture was armed.
    void endHold(const QString &word, std::optional<Article> article, SpeechModels &models,
                 std::function<void(std::optional<Outcome>)> done);
    // Ends any capture at once, also one still waiting for the model or the microphone; its
    // caller gets none. Preparing and listening become idle; other states stay. A microphone the
    // settings release after a take is released.
    void stop();

    // The error card of the current state (see errorFor).
    std::optional<AppError> error(const SpeechModels *models) const { return errorFor(m_state, models); }
    // micDenied, micFailed, checkFailed and noModel become idle.
    void clearError();
    // checkFailed becomes idle.
    void clearCheckFailed();

signals:
    void stateChanged();
    void levelChanged();
    void hearingChanged();

protected:
    void setLevel(double level);
    void setHearing(bool hearing);

private:
    struct ModelWait;
    // One model run, carried through the first run, the reload and the retry.
    template <typename Result>
    struct ModelRun;
    // Waits for the model before a capture, unless the take never reaches it.
    void waitForModelIfJudged(SpeechModels &models, std::function<void(bool)> done);
    void abandonModelWait();

    void pollModel();
    void finishModelWait();
    // The one way to the model for every run: the wait the settings and the run's state ask
    // for, then the run with its one retry.
    template <typename Result>
    void waitThenRun(std::shared_ptr<ModelRun<Result>> run);
    template <typename Result>
    void runModel(std::shared_ptr<ModelRun<Result>> run, bool retry);
    // The run failed for good: checkFailed (unless it leaves the state alone) and an E line.
    template <typename Result>
    void runFailed(const std::shared_ptr<ModelRun<Result>> &run, const QString &error);

    SpeakingTurnSettings m_settings;
    std::shared_ptr<const Clock> m_clock;
    std::shared_ptr<Scheduler> m_scheduler;
    SerialQueue &m_worker;
    MakeAssess m_makeAssess;
    MakeAssessPhones m_makeAssessPhones;
    std::function<void(const Take &)> m_passedGate;

    State m_state = State::idle;
    std::optional<RecordingQuality> m_quality;
    std::optional<Take> m_take;
    double m_level = 0;
    bool m_hearing = false;
    std::unique_ptr<SpeakingTurnCapture> m_capture;

    std::unique_ptr<ModelWait> m_modelWait;
    QString m_runError;
};

} // namespace quendal
