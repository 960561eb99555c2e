#include "app/exercises/ExerciseVoice.h"

#include <utility>

#include <QPointer>

#include "app/audio/voice/ReferenceSpeaker.h"
#include "app/foundation/time/AppTime.h"
#include "app/foundation/time/FutureReply.h"
#include "app/package/IdleTimeout.h"
#include "app/speech/SpeechSettings.h"

namespace quendal {
ExerciseVoice::ExerciseVoice(Services services, CEFRLevel level, std::chrono::milliseconds cap, QObject *parent)
    : QObject(parent),
      m_services(std::move(services)),
      // The process-wide clock lives for the whole process: held without ownership.
      m_clock(m_services.clock ? m_services.clock
                               : AppTime::sharedClock()),
      m_scheduler(schedulerOrDefault(m_services.scheduler)),
      m_level(levelCode(level)),
      m_cap(cap),
      m_speaker(new ReferenceSpeaker(m_services.voices, this))
{
}

ExerciseVoice::~ExerciseVoice() = default;

QString ExerciseVoice::levelCode(CEFRLevel level)
{
    const std::string_view code = rawValue(level);
    return QString::fromUtf8(code.data(), qsizetype(code.size()));
}

void ExerciseVoice::play(const std::shared_ptr<LessonTask> &task, const std::optional<std::string> &audio,
                         const std::string &text, std::function<void()> next, bool micLive)
{
    play(task, audio ? std::optional(QString::fromStdString(*audio)) : std::nullopt, QString::fromStdString(text),
         std::move(next), micLive);
}

void ExerciseVoice::play(const std::shared_ptr<LessonTask> &task, const std::optional<QString> &audio,
                         const QString &text, std::function<void()> next, bool micLive)
{
    // Every way out ends here: the continuation runs only for a job still going.
    std::function<void()> done = [task, next = std::move(next)] {
        if (!task->isCancelled())
            next();
    };
    const float rate = this->rate();
    if (!m_services.clips.play) {
        speak(task, text, micLive, std::move(done));
        return;
    }
    QPointer<ExerciseVoice> self(this);
    auto settle = [self, task, text, micLive, done = std::move(done)](const SentencePlayOutcome &outcome) mutable {
        if (!self)
            return;
        if (outcome.kind == SentencePlayOutcome::Case::played) {
            done();
            return;
        }
        // The library has logged and counted the fallback; the learner is not told.
        self->speak(task, text, micLive, std::move(done));
    };
    const QFuture<SentencePlayOutcome> future = m_services.clips.play(audio, m_level, rate);
    // No clip answers at once: speak now rather than a turn of the event loop later.
    if (future.isFinished() && future.resultCount() > 0)
        settle(future.result());
    else
        onFutureResult(future, this, std::move(settle));
}

float ExerciseVoice::rate() const
{
    // A given rate leaves the settings unread.
    if (m_services.rate)
        return *m_services.rate;
    return static_cast<float>(m_services.speech->playbackRate());
}

void ExerciseVoice::speak(const std::shared_ptr<LessonTask> &task, const QString &text, bool micLive,
                          std::function<void()> done)
{
    if (m_speaker->managesSession() == micLive)
        m_speaker->setManagesSession(!micLive);
    m_speaker->speak(text, std::nullopt, rate());
    QPointer<ExerciseVoice> self(this);
    // The task only weakly: it keeps this step while it sleeps, and a strong hold would keep
    // the task alive by itself when the sleep is never woken.
    LessonTask::sleep(task, *m_scheduler, kSettle, [self, weak = std::weak_ptr(task), done = std::move(done)]() mutable {
        const std::shared_ptr<LessonTask> alive = weak.lock();
        if (!self || !alive)
            return;
        self->poll(alive, self->m_clock->monotonic() + self->m_cap, std::move(done));
    });
}

void ExerciseVoice::poll(const std::shared_ptr<LessonTask> &task, std::chrono::nanoseconds deadline,
                         std::function<void()> done)
{
    if (task->isCancelled() || !m_speaker->isSpeaking() || m_clock->monotonic() >= deadline) {
        done();
        return;
    }
    QPointer<ExerciseVoice> self(this);
    LessonTask::sleep(task, *m_scheduler, kPoll, [self, weak = std::weak_ptr(task), deadline, done = std::move(done)]() mutable {
        if (const std::shared_ptr<LessonTask> alive = weak.lock(); self && alive)
            self->poll(alive, deadline, std::move(done));
    });
}

void ExerciseVoice::wait(const std::shared_ptr<LessonTask> &task, std::chrono::milliseconds delay,
                         std::function<void()> next)
{
    QPointer<ExerciseVoice> self(this);
    LessonTask::sleepThen(task, *m_scheduler, delay, [self, next = std::move(next)] {
        if (self)
            next();
    });
}

void ExerciseVoice::stop()
{
    if (m_services.clips.stop)
        m_services.clips.stop();
    m_speaker->stop();
}

} // namespace quendal
