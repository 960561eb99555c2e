#pragma once
// How an exercise screen speaks one content sentence: the clip of the sentence pack of the
// content's level at the "playbackRate", else its own system voice, waited for 0.15 s and then
// looked at every 0.04 s until it stops, for at most the screen's cap. Each screen owns one; its
// waits belong to the caller's job: cancelling the job ends them at the next look, and the
// caller's continuation then never runs. A clip still playing is waited for until it ends or is
// stopped. UI thread only.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>

#include "app/audio/voice/VoiceCatalog.h"
#include "app/exercises/SentenceClips.h"
#include "app/foundation/time/Clock.h"
#include "app/foundation/time/Scheduler.h"
#include "app/foundation/values/Required.h"
#include "app/speech/turn/LessonTask.h"
#include "core/vocabulary/Levels.h"

namespace quendal {

class ReferenceSpeaker;
class SpeechSettings;

class ExerciseVoice : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kSettle{150};
    static constexpr std::chrono::milliseconds kPoll{40};

    struct Services {
        SentenceClips clips;
        // The installed system voices.
        Required<VoiceCatalog> voices;
        // Empty: the process-wide ones.
        std::shared_ptr<const Clock> clock;
        std::shared_ptr<Scheduler> scheduler;
        // The rate of clips and the system voice; none: the learner's "playbackRate" in `speech`.
        std::optional<float> rate;
        // The learner's speech settings, read only without a rate; must outlive the voice.
        Required<SpeechSettings> speech;
    };

    // `level`: the content's level, whose code ("A1" …) names the sentence pack.
    ExerciseVoice(Services services, CEFRLevel level, std::chrono::milliseconds cap, QObject *parent = nullptr);
    ~ExerciseVoice() override;

    ReferenceSpeaker &speaker() const { return *m_speaker; }
    Scheduler &scheduler() const { return *m_scheduler; }
    // "A1" … "C1".
    static QString levelCode(CEFRLevel level);
    // The sentence pack the next clips come from.
    void setLevel(CEFRLevel level) { m_level = levelCode(level); }

    // Speaks `text` (its clip `audio` when the pack has it) and calls `next` once it has ended or
    // the cap has passed, unless `task` was cancelled meanwhile. `micLive`: a microphone records
    // now, so the system voice leaves the audio session alone.
    void play(const std::shared_ptr<LessonTask> &task, const std::optional<QString> &audio, const QString &text,
              std::function<void()> next, bool micLive = false);
    void play(const std::shared_ptr<LessonTask> &task, const std::optional<std::string> &audio,
              const std::string &text, std::function<void()> next, bool micLive = false);
    // Waits `delay` within `task`, then calls `next` unless the task was cancelled.
    void wait(const std::shared_ptr<LessonTask> &task, std::chrono::milliseconds delay, std::function<void()> next);
    // Stops the clip and the system voice at once.
    void stop();

private:
    float rate() const;
    void speak(const std::shared_ptr<LessonTask> &task, const QString &text, bool micLive, std::function<void()> done);
    void poll(const std::shared_ptr<LessonTask> &task, std::chrono::nanoseconds deadline, std::function<void()> done);

    Services m_services;
    std::shared_ptr<const Clock> m_clock;
    std::shared_ptr<Scheduler> m_scheduler;
    QString m_level;
    std::chrono::milliseconds m_cap;
    ReferenceSpeaker *m_speaker;
};

} // namespace quendal
