#pragma once
// The practice screen's take: the stage, the reference prompt before hands-free listening, what
// the screen does with a take the speaking turn gated (storing it with its WAVE file, handing an
// ok one to the assessment) and its outputs. The turn (SpeakingTurn) records, listens hold or
// hands-free, watches the microphone and judges the take. UI thread only; waits go through the
// scheduler.
//
// Every take has a generation. Starting a take, resetting it and tearing the screen down move
// it on, so a recorder start, a prompt wait or an assessment that finishes late finds itself
// stale and changes nothing.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>

#include "app/foundation/stores/SavedRecording.h"
#include "app/foundation/time/Scheduler.h"
#include "app/practice/PracticeStage.h"
#include "app/practice/PracticeTake.h"
#include "app/speech/turn/SpeakingTurn.h"
#include "core/audio/AudioMeasurement.h"
#include "core/audio/RecordingQuality.h"

namespace quendal {

class AudioInput;
class AudioRecorder;
class Clock;
class ErrorCenter;
class PracticeAudio;
class RecordingStore;
class SerialQueue;
class SpeechSettings;

class PracticeSession : public QObject {
    Q_OBJECT

public:
    // The assessment of a take (PracticePipeline::assess); its hooks are called on the UI thread.
    using Assess = std::function<void(PracticeTake take, PracticeAssessHooks hooks)>;

    struct Services {
        std::shared_ptr<const Clock> clock;
        std::shared_ptr<Scheduler> scheduler;
        // The microphone of the screen's speaking turn; none: nothing records.
        std::shared_ptr<AudioInput> input;
        RecordingStore *store = nullptr;
        PracticeAudio *audio = nullptr;
        ErrorCenter *errors = nullptr; // optional
        Assess assess;                 // optional: without it ok takes stay unassessed
        // The turn's model runs, for the assessment (PracticePipeline) to run on it: the model
        // worker and a PronunciationAssessor's runs when empty.
        SerialQueue *worker = nullptr;
        SpeakingTurn::MakeAssess makeAssess;
        SpeakingTurn::MakeAssessPhones makeAssessPhones;
        // The learner's capture mode and playback speed, shared with the other screens; none (the
        // screen before it opens): hands-free at normal speed.
        SpeechSettings *speech = nullptr;
    };

    // The prompt is waited for at most this long, looked at this often, and listening is armed
    // this long after it ended.
    static constexpr std::chrono::milliseconds kPromptLimit{6000};
    static constexpr std::chrono::milliseconds kPromptPoll{15};
    static constexpr std::chrono::milliseconds kArmingDelay{150};

    PracticeSession(Services services, PracticeStage stage, QObject *parent = nullptr);
    ~PracticeSession() override;

    PracticeStage stage() const { return m_stage; }
    void setStage(PracticeStage stage);
    // The practised text (used trimmed).
    void setText(const QString &text) { m_text = text; }
    QString trimmedText() const { return m_text.trimmed(); }

    bool handsFree() const { return m_handsFree; }
    // The services' speech settings (none before the screen opens) and what they say.
    SpeechSettings *speech() const { return m_s.speech; }
    bool autoListen() const;
    double playbackRate() const;
    double armedAt() const { return m_armedAt; }
    bool assessing() const { return m_assessing; }
    // The record button takes presses: not while a take is being assessed.
    bool canRecord() const { return !m_assessing; }
    // Recorder, store, outputs and time are there: the record button can work.
    bool hasMicrophone() const;
    // The speaking turn that records and runs the model; none without a microphone.
    SpeakingTurn *turn() const { return m_turn.get(); }
    // The turn's recorder; none without a microphone.
    AudioRecorder *recorder() const { return m_turn ? &m_turn->recorder() : nullptr; }
    const std::optional<RecordingQuality> &quality() const { return m_quality; }
    const std::optional<AudioMeasurement> &measurement() const { return m_measurement; }
    const std::optional<SavedRecording> &saved() const { return m_saved; }
    const std::optional<QString> &soundHint() const { return m_soundHint; }
    void setSoundHint(std::optional<QString> hint);
    const std::optional<std::vector<PronunciationAssessor::WordResult>> &results() const { return m_results; }
    const std::optional<QString> &assessError() const { return m_assessError; }
    // This attempt against the previous one; none when no attempt was recorded.
    const std::optional<WordProgressStore::Trend> &trend() const { return m_trend; }
    // One band marker per assessed sound.
    const std::vector<RibbonMarker> &markers() const { return m_markers; }
    std::uint64_t generation() const { return m_generation; }

    // The record button.
    void micPressed();
    void micReleased();
    // Starts hands-free listening, playing the reference first when `prompt`.
    void listen(bool prompt);
    void startHoldRecording();
    void stopRecording();
    // Clears everything of the last take and drops what is still under way for it.
    void resetTake();
    // The screen goes away: listening ends, a running recording stops and releases the session,
    // and every output falls silent.
    void teardown();

    static const char *const kNothingHeard;
    static const char *const kNotSaved;

signals:
    void stageChanged();
    void handsFreeChanged();
    void assessingChanged();
    void takeChanged(); // quality, measurement, saved, results, assessError, trend, markers
    void soundHintChanged();
    // A new take begins, or listening ended without one: the live band empties.
    void takeStarting();
    // The take was reset: what the screen keeps about the last take goes too.
    void takeReset();
    // Scrubbing was ended: the frame under the finger goes.
    void scrubEnded();

private:
    void holdStateChanged();
    void handsFreeEnded();
    void finishTake();
    void storeTake();
    void assess(const std::vector<float> &samples);
    void waitForPrompt(std::uint64_t generation, std::chrono::nanoseconds deadline);
    void arm(std::uint64_t generation);
    // A start that completed for a take no longer current: the recorder must not run on.
    bool dropStaleStart(std::uint64_t generation);
    void setHandsFree(bool on);
    void setAssessing(bool on);
    void report(const QString &debug, const QString &fileName);
    bool recording() const;

    Services m_s;
    PracticeStage m_stage;
    QString m_text;
    // Present with a microphone.
    std::unique_ptr<SpeakingTurn> m_turn;
    bool m_handsFree = false;
    double m_armedAt = 0;
    // A hands-free recorder start is in flight (one at a time; its completion clears it).
    bool m_starting = false;
    // A hold was pressed and the turn has not armed it yet.
    bool m_holdStarting = false;
    bool m_assessing = false;
    std::optional<RecordingQuality> m_quality;
    std::optional<AudioMeasurement> m_measurement;
    std::optional<SavedRecording> m_saved;
    std::optional<QString> m_soundHint;
    std::optional<std::vector<PronunciationAssessor::WordResult>> m_results;
    std::optional<QString> m_assessError;
    std::optional<WordProgressStore::Trend> m_trend;
    std::vector<RibbonMarker> m_markers;
    std::uint64_t m_generation = 0;
    ScheduledJob m_wait;
    ScheduledJob m_finish;
};

} // namespace quendal
