/*
 * Walks through a shuffled copy of the lesson's words for the concrete steps built on it. A
 * subclass calls begin() once on appearing and step() after each answered word; both announce the
 * position through wordChanged and call the done callback when no word is left. Microphone results
 * come back through handler() to the virtual handleOutcome(), and one cancellable task at a time
 * covers the spoken answer.
 */
#include "app/lessons/AskedWordsStep.h"

#include <utility>

#include <QPointer>

namespace quendal {

AskedWordsStep::AskedWordsStep(LessonStepServices services, QStringList words, std::function<void()> done,
                               QObject *parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_words(std::move(words)),
      m_done(std::move(done)),
      m_mic(new LessonMic(m_services.mic, this)),
      m_dock(LessonStep::makeDock(m_services, *m_mic, [this] { return micTarget(); }, handler(), this))
{
}

AskedWordsStep::~AskedWordsStep() { cancelAnswer(); }

void AskedWordsStep::disappear()
{
    cancelAnswer();
    m_mic->stopAll(m_services.models);
}

bool AskedWordsStep::begin()
{
    if (m_started)
        return false;
    m_started = true;
    m_order = LessonStep::ordered(m_services, m_words);
    m_index = 0;
    emit wordChanged();
    if (!m_order.isEmpty())
        return true;
    if (m_done)
        m_done();
    return false;
}

bool AskedWordsStep::step()
{
    if (!asking())
        return false;
    cancelAnswer();
    ++m_index;
    // With three words, leaving the last raises the index from 2 to 3: bindings see the finished
    // state before done runs, and further calls stop at the check above, so done is not repeated.
    emit wordChanged();
    if (asking())
        return true;
    m_mic->reset();
    if (m_done)
        m_done();
    return false;
}

LessonMic::OnResult AskedWordsStep::handler()
{
    QPointer<AskedWordsStep> self(this);
    return [self](const SpeakOutcome &outcome) {
        if (self)
            self->handleOutcome(outcome);
    };
}

std::shared_ptr<LessonTask> AskedWordsStep::newAnswerTask()
{
    cancelAnswer();
    m_answerTask = LessonTask::make();
    return m_answerTask;
}

void AskedWordsStep::cancelAnswer()
{
    // The member is emptied before cancel(), since cancelling can run the task's callbacks at once
    // and they must not find the old task still stored.
    if (const auto task = std::exchange(m_answerTask, nullptr))
        task->cancel();
}

} // namespace quendal
