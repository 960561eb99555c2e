#pragma once
// One syllable drill: plays the syllable cut from the word's reference (its clip, its speaker
// recording or the system voice's rendering, assessed once for the phones' times), has its
// speaking turn listen hands-free for the learner to say only that syllable (the turn records,
// watches the microphone and gates the take), has the turn assess just its phones, corrects them
// by the reference and judges the sound in focus. UI thread only; waits go through the scheduler,
// the turn's model runs (the reference's phones and the take's) on the model worker.
//
// Every try has a generation: a new try and the sheet's end move it on, so a render, a
// microphone start, a wait or an assessment that ends late for an older try changes nothing.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>

#include "app/foundation/time/Scheduler.h"
#include "app/foundation/values/Required.h"
#include "app/practice/DrillState.h"
#include "app/speech/turn/SpeakingTurn.h"
#include "app/speech/views/SoundRowText.h"

namespace quendal {

class AudioInput;
class AudioRecorder;
class Clock;
class ReferenceLibrary;
class ReferenceSpeaker;
class SerialQueue;
class SpeechModels;
class SpeechSettings;

class DrillSession : public QObject {
    Q_OBJECT

public:
    using Samples = std::vector<float>;
    // Renders the word with the system voice (IPA when known); calls `done` once on the UI
    // thread with the samples, or none.
    using Render = std::function<void(const QString &word, const std::optional<QString> &ipa,
                                      std::function<void(std::optional<Samples>)> done)>;
    // The word bank's IPA of a word, or none.
    using Ipa = std::function<std::optional<QString>(const QString &word)>;

    struct Services {
        std::shared_ptr<const Clock> clock;
        std::shared_ptr<Scheduler> scheduler;
        Required<AudioInput> input; // the turn's microphone
        Required<ReferenceSpeaker> speaker;
        ReferenceLibrary *library = nullptr; // none: no package
        SpeechModels *models = nullptr;      // none: the check cannot run
        SerialQueue *worker = nullptr;       // where the turn's model runs go; none: the model worker
        SpeakingTurn::MakeAssessPhones makeAssess; // the run for given phone classes; empty: an assessor's
        Render render; // none: no rendered reference
        Ipa ipa;       // none: no IPA
        // The learner's playback speed, shared with the other screens; none: normal speed.
        SpeechSettings *speech = nullptr;
    };

    // Playback is looked at this often; the system voice is waited for at most this long, and
    // listening is armed this long after the syllable ended.
    static constexpr std::chrono::milliseconds kPlayPoll{15};
    static constexpr std::chrono::milliseconds kSpeakLimit{5000};
    static constexpr std::chrono::milliseconds kArmingDelay{150};

    // The drill of `range` (non-empty, inside `phones`) of `word` (used trimmed).
    DrillSession(Services services, QString word, PhoneResults phones, IndexRange range, QObject *parent = nullptr);
    ~DrillSession() override;

    const QString &word() const { return m_word; }
    const PhoneResults &phones() const { return m_phones; }
    IndexRange range() const { return m_range; }
    std::size_t focusIndex() const { return m_focus; }

    DrillState state() const { return m_state; }
    // The quality gate's verdict on the last take that reached it; none before one.
    std::optional<RecordingQuality> quality() const { return m_quality; }
    const std::optional<PhoneResults> &result() const { return m_result; }
    const std::optional<Samples> &reference() const { return m_reference; }
    const std::optional<PhoneResults> &spans() const { return m_spans; }
    double armedAt() const { return m_armedAt; }
    double micLevel() const { return m_micLevel; }
    AudioRecorder &recorder() const { return m_turn->recorder(); }

    // A new try: the sheet appeared, or "Again".
    void startTry();
    // The sheet goes: listening ends, the recorder stops and releases the session, the
    // reference stops and takes the session back.
    void end();
    // The written syllable for the log line (set by the sheet, which knows the syllables).
    void setSyllableText(const QString &text) { m_syllableText = text; }

signals:
    void stateChanged();
    void resultChanged();
    void micLevelChanged();
    // The syllable passed: the success feedback's moment.
    void succeeded();

private:
    std::unique_ptr<SpeakingTurn> makeTurn() const;
    void setState(DrillState state);
    void withReference(std::uint64_t generation, std::function<void()> next);
    void withSpans(std::uint64_t generation, std::function<void()> next);
    void startRecorder(std::uint64_t generation);
    void play(std::uint64_t generation);
    void waitWhile(std::uint64_t generation, std::function<bool()> sounding, std::chrono::nanoseconds deadline);
    void afterPlaying(std::uint64_t generation);
    void arm(std::uint64_t generation);
    void listened(std::uint64_t generation);
    void assessTake(std::uint64_t generation, std::vector<float> samples);
    void followLevel();
    void judge(PhoneResults take);
    std::optional<QString> ipa() const;
    std::vector<std::string> classes(IndexRange range) const;
    bool spansFit() const;
    bool recording() const;

    Services m_s;
    QString m_word;
    PhoneResults m_phones;
    IndexRange m_range;
    std::size_t m_focus = 0;
    QString m_syllableText;
    DrillState m_state = DrillState::preparing;
    std::unique_ptr<SpeakingTurn> m_turn;
    std::optional<RecordingQuality> m_quality;
    std::optional<PhoneResults> m_result;
    std::optional<Samples> m_reference;
    std::optional<PhoneResults> m_spans;
    double m_armedAt = 0;
    double m_micLevel = 0;
    std::uint64_t m_generation = 0;
    bool m_ended = false;
    ScheduledJob m_wait;
};

} // namespace quendal
