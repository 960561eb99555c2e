#include "app/lessons/RecallStepModel.h"

#include <utility>

#include <QPointer>

#include "app/lessons/LessonSettings.h"

namespace quendal {

RecallStepModel::RecallStepModel(LessonStepServices services, QStringList words, std::function<void()> done,
                                 QObject *parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_words(std::move(words)),
      m_done(std::move(done)),
      m_mic(new LessonMic(m_services.mic, this))
{
}

RecallStepModel::~RecallStepModel()
{
    if (m_answerTask)
        m_answerTask->cancel();
}

// ---- The current word

QString RecallStepModel::spelling() const
{
    return !m_started || finished() ? QString() : vocabulary()->displayWord(word());
}

QString RecallStepModel::prompt() const
{
    if (!m_started || finished())
        return {};
    return vocabulary()->meaning(word()).value_or(QStringLiteral("?"));
}

std::optional<Article> RecallStepModel::article() const
{
    return !m_started || finished() ? std::nullopt : vocabulary()->article(word());
}

QString RecallStepModel::verdictLine() const { return m_verdict ? m_verdict->line(article(), spelling()) : QString(); }

double RecallStepModel::advanceSeconds() const
{
    return (m_verdict && m_verdict->isRight() ? kAdvanceRight : kAdvanceWrong).count() / 1000.0;
}

LessonMic::OnResult RecallStepModel::handler()
{
    QPointer<RecallStepModel> self(this);
    return [self](const SpeakOutcome &outcome) {
        if (self)
            self->handleOutcome(outcome);
    };
}

// ---- Operations

void RecallStepModel::appear()
{
    m_mic->warm();
    if (m_started)
        return;
    m_started = true;
    m_order = LessonStep::ordered(m_services, m_words);
    emit wordChanged();
    // Nothing to recall: the step is over at once rather than waiting for a Next it never shows.
    if (m_order.isEmpty()) {
        if (m_done)
            m_done();
        return;
    }
    startWord();
}

void RecallStepModel::disappear()
{
    if (m_answerTask)
        m_answerTask->cancel();
    m_mic->stopAll(m_services.models);
}

void RecallStepModel::startWord()
{
    m_mic->reset();
    if (!m_verdict && LessonSettings::roadAutoListenEnabled())
        m_mic->listenAfter(kListenDelay, spelling(), article(), m_services.models, handler());
}

void RecallStepModel::handleOutcome(const SpeakOutcome &outcome)
{
    // One verdict a word: a late take (a hold released after the answer was shown) changes nothing.
    if (m_verdict || !m_started || finished())
        return;
    m_outcome = outcome;
    const std::optional<Article> expected = article();
    judge(RecallVerdict::decide(outcome, expected),
          expected ? LessonStep::articleName(expected) + QLatin1Char(' ') + spelling() : word());
}

void RecallStepModel::showAnswer()
{
    if (m_verdict || !m_started || finished())
        return;
    // Listening ends first, so a take still coming in cannot replace the verdict.
    m_mic->finish();
    judge({RecallVerdict::Case::otherWord, std::nullopt}, vocabulary()->withArticle(word()));
}

void RecallStepModel::judge(RecallVerdict verdict, const QString &answer)
{
    m_verdict = verdict;
    m_armed = false;
    emit stateChanged();
    if (m_answerTask)
        m_answerTask->cancel();
    m_answerTask = LessonTask::make();
    QPointer<RecallStepModel> self(this);
    m_mic->voice().playAndWait(answer, m_services.models.references, std::nullopt, m_mic->micLive(), m_answerTask,
                               [self, weak = std::weak_ptr(m_answerTask)] {
                                   const auto task = weak.lock();
                                   if (!self || !task || task->isCancelled())
                                       return;
                                   self->m_armed = true;
                                   emit self->stateChanged();
                               });
}

void RecallStepModel::advance()
{
    if (!m_started || finished())
        return;
    if (m_answerTask)
        std::exchange(m_answerTask, nullptr)->cancel();
    m_outcome.reset();
    m_verdict.reset();
    m_armed = false;
    ++m_index;
    emit wordChanged();
    emit stateChanged();
    if (finished()) {
        m_mic->reset();
        if (m_done)
            m_done();
        return;
    }
    startWord();
}

} // namespace quendal
