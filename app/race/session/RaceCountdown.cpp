/*
 * Chains delayed steps on one round task: run waits, step shows a number, ticks and schedules the
 * next lower one, and startSignal ends the chain at zero.
 */
#include "app/race/session/RaceCountdown.h"

#include <utility>

#include <QPointer>

#include "core/race/RaceRoundTimes.h"

namespace quendal {

namespace Times = RaceRoundTimes;

RaceCountdown::RaceCountdown(RaceRoundTasks &tasks, Hooks hooks, QObject *parent)
    : QObject(parent), m_tasks(tasks), m_hooks(std::move(hooks))
{
}

void RaceCountdown::run()
{
    const Task task = m_tasks.add();
    m_tasks.wait(task, Times::kBeforeCountdown, [this, task] { step(task, 3); });
}

void RaceCountdown::step(const Task &task, int value)
{
    if (value == 0) {
        startSignal(task);
        return;
    }
    // The value is set before the hook runs, so a tick handler already reads the new number.
    setValue(value);
    m_hooks.tick();
    m_tasks.wait(task, Times::kCountdownStep, [this, task, value] { step(task, value - 1); });
}

void RaceCountdown::startSignal(const Task &task)
{
    setValue(0);
    m_hooks.go();
    // A cancelled sleep wakes at once: the signal clears then instead of after its time.
    QPointer<RaceCountdown> self(this);
    LessonTask::sleep(task, m_tasks.scheduler(), RaceRoundTasks::duration(Times::kStartSignal), [self] {
        if (self)
            self->setValue(std::nullopt);
    });
}

// Setting the same value again emits nothing, so clearing an empty countdown stays silent.
void RaceCountdown::setValue(std::optional<int> value)
{
    if (m_value == value)
        return;
    m_value = value;
    emit valueChanged();
}

} // namespace quendal
