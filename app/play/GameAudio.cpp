/*
 * Speaks a quiz question's prompt or its resolved form as a cancellable job. Each job gets its own
 * LessonTask, waits a short pause, selects the question's pack and then takes one of two routes:
 * sentences go to the ExerciseVoice, words try a clip and fall back to the WordVoice. Callbacks
 * may arrive after the job was replaced or the object destroyed, so they check a QPointer, the
 * task, or both. Starting a job cancels the earlier one and sets answerDone back to false.
 */
#include "app/play/GameAudio.h"

#include <utility>

#include <QPointer>

#include "app/audio/ReferenceLibrary.h"
#include "app/audio/voice/ReferenceSpeaker.h"
#include "app/foundation/time/FutureReply.h"

namespace quendal {

// The services are moved into m_services first and read from there afterwards. This relies on
// m_services being declared before the voices, because members are initialised in declaration
// order.
GameAudio::GameAudio(Services services, SpeechSettings &speech, CEFRLevel level, QObject *parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_level(level),
      m_pack(level),
      m_sentences(new ExerciseVoice({m_services.clips, m_services.voices, m_services.clock, m_services.scheduler, kRate, speech},
                                    level, kVoiceCap, this)),
      m_words(new WordVoice({m_services.voices, m_services.clock, m_services.scheduler}, speech, this))
{
}

GameAudio::~GameAudio()
{
    if (m_task)
        m_task->cancel();
}

void GameAudio::cancel()
{
    // m_task is emptied before the cancel, so code that runs in response to it already finds no
    // current job.
    if (const auto task = std::exchange(m_task, nullptr))
        task->cancel();
}

void GameAudio::setAnswerDone(bool done)
{
    if (m_answerDone == done)
        return;
    m_answerDone = done;
    emit answerDoneChanged();
}

// A question without a level, or with one levelFromRaw cannot read, uses the run's level. The
// choice is stored in m_pack for clipElse and passed on to the sentence voice, so it has to come
// before either plays.
void GameAudio::usePack(const GameQuestion &question)
{
    const std::optional<CEFRLevel> pack =
        question.audioLevel ? levelFromRaw(*question.audioLevel) : std::optional<CEFRLevel>(m_level);
    m_pack = pack.value_or(m_level);
    m_sentences->setLevel(m_pack);
}

// The fallback runs at once when there is no clip or no clip player. Otherwise it waits for the
// outcome and runs if that is anything but played.
void GameAudio::clipElse(const std::shared_ptr<LessonTask> &task, const std::optional<std::string> &clip,
                         std::function<void()> fallback)
{
    if (!clip || !m_services.clips.play) {
        fallback();
        return;
    }
    const QFuture<SentencePlayOutcome> future =
        m_services.clips.play(QString::fromStdString(*clip), ExerciseVoice::levelCode(m_pack), kRate);
    // The task is held weakly, so a pending clip does not keep a finished job alive. A cancelled
    // task blocks the fallback; otherwise a clip cut short by the next question could start
    // speaking the old one.
    auto settle = [weak = std::weak_ptr(task), fallback = std::move(fallback)](const SentencePlayOutcome &outcome) {
        const auto task = weak.lock();
        if (task && !task->isCancelled() && outcome.kind != SentencePlayOutcome::Case::played)
            fallback();
    };
    onFutureResult(future, this, std::move(settle));
}

void GameAudio::playPrompt(const GameQuestion &question)
{
    cancel();
    setAnswerDone(false);
    // A question with nothing to say still ends the earlier job and clears answerDone, as both
    // happen above this check.
    if (!question.spoken)
        return;
    const auto task = LessonTask::make();
    m_task = task;
    QPointer<GameAudio> self(this);
    // The lambda copies the question, since the caller's reference may no longer be valid after
    // the 200 ms pause.
    m_sentences->wait(task, kPromptPause, [self, task, question] {
        if (!self)
            return;
        self->usePack(question);
        const QString spoken = QString::fromStdString(*question.spoken);
        if (!question.isWord) {
            self->m_sentences->play(task, question.audio, *question.spoken, [] {});
            return;
        }
        self->clipElse(task, question.audio, [self, spoken] {
            if (self)
                self->m_words->play(spoken, self->m_services.references, std::nullopt, false);
        });
    });
}

void GameAudio::revealAnswer(const GameQuestion &question)
{
    cancel();
    setAnswerDone(false);
    if (!question.resolvedSpoken) {
        setAnswerDone(true);
        return;
    }
    // Comes after cancel(), so a prompt clip that ends early here finds its task cancelled and
    // does not start its fallback voice.
    silence();
    const auto task = LessonTask::make();
    m_task = task;
    QPointer<GameAudio> self(this);
    // Sets answerDone for a job that is still current: a callback arriving after the next question
    // has cancelled this task must not mark that question as done.
    const auto armed = [self, weak = std::weak_ptr(task)] {
        const auto task = weak.lock();
        if (self && task && !task->isCancelled())
            self->setAnswerDone(true);
    };
    m_sentences->wait(task, kRevealPause, [self, task, question, armed] {
        if (!self)
            return;
        self->usePack(question);
        const QString text = QString::fromStdString(*question.resolvedSpoken);
        if (!question.isWord) {
            self->m_sentences->play(task, question.resolvedAudio, *question.resolvedSpoken, armed);
            return;
        }
        self->clipElse(task, question.resolvedAudio, [self, task, text, armed] {
            if (self)
                self->m_words->playAndWait(text, self->m_services.references, std::nullopt, false, task, armed);
        });
    });
}

void GameAudio::silence()
{
    m_sentences->stop();
    m_words->speaker().stop();
    // The library is optional, so a package without one stops just the two voices above.
    if (ReferenceLibrary *library = m_services.references) {
        WordVoice::silence(*library);
        library->setManagesSession(true);
    }
}

// Cancelling comes first: if stopping a clip settles it as not played, a live task would answer by
// starting the word voice.
void GameAudio::stop()
{
    cancel();
    silence();
}

} // namespace quendal
