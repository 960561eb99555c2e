#pragma once
// The start of a round: a pause for the track's overview, then 3, 2 and 1 a step apart, each
// with its tick, then 0 with the start signal, cleared a moment later — also when the round is
// stopped meanwhile, so the 0 never stays on screen.
#include <functional>
#include <optional>

#include <QObject>

#include "app/race/session/RaceRoundTasks.h"

namespace quendal {

class RaceCountdown : public QObject {
    Q_OBJECT

public:
    struct Hooks {
        // Each of 3, 2 and 1 is shown.
        std::function<void()> tick;
        // 0 is shown: the race starts.
        std::function<void()> go;
    };

    RaceCountdown(RaceRoundTasks &tasks, Hooks hooks, QObject *parent = nullptr);

    // 3, 2, 1, 0, or none before and after.
    const std::optional<int> &value() const { return m_value; }
    void run();

signals:
    void valueChanged();

private:
    using Task = RaceRoundTasks::Task;

    void step(const Task &task, int value);
    void startSignal(const Task &task);
    void setValue(std::optional<int> value);

    RaceRoundTasks &m_tasks;
    Hooks m_hooks;
    std::optional<int> m_value;
};

} // namespace quendal
