#pragma once
// The race clock of a round: its origin (the start signal, or the server's start online) and the
// seconds shown, refreshed a few times a second until the results replace the race.
#include <functional>
#include <memory>

#include <QObject>

#include "app/foundation/time/Clock.h"
#include "app/race/session/RaceRoundTasks.h"

namespace quendal {

class RaceRoundClock : public QObject {
    Q_OBJECT

public:
    // The refresh ends once `resultShown` says so.
    RaceRoundClock(std::shared_ptr<const Clock> clock, RaceRoundTasks &tasks, std::function<bool()> resultShown,
                   QObject *parent = nullptr);

    Instant startedAt() const { return m_startedAt; }
    // The seconds last shown.
    double elapsed() const { return m_elapsed; }
    // Seconds since the origin, now.
    double seconds() const;

    void setStartedAt(Instant value);
    // Shows the seconds now and keeps them fresh.
    void run();

signals:
    void startedAtChanged();
    void elapsedChanged();

private:
    void setElapsed(double value);

    std::shared_ptr<const Clock> m_clock;
    RaceRoundTasks &m_tasks;
    std::function<bool()> m_resultShown;
    Instant m_startedAt;
    double m_elapsed = 0;
};

} // namespace quendal
