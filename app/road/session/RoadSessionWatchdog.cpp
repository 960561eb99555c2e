// The watch over the microphone while a gate waits for the word, its one restart and the pause
// after a second stall, and the audio session's interruptions and route changes.
#include <cmath>
#include <utility>

#include <QPointer>

#include "app/foundation/log/Log.h"
#include "app/road/session/RoadSession.h"
#include "core/road/RoadSessionLines.h"

namespace quendal {

namespace Rules = RoadSessionRules;

void RoadSession::startWatchdog()
{
    stopWatchdog();
    m_watchdog = LessonTask::make();
    watch(m_watchdog);
}

void RoadSession::stopWatchdog()
{
    if (const Task watchdog = std::exchange(m_watchdog, nullptr))
        watchdog->cancel();
}

void RoadSession::watch(const Task &watchdog)
{
    QPointer<RoadSession> self(this);
    std::weak_ptr<LessonTask> weak = watchdog;
    const auto step = std::chrono::milliseconds(std::llround(Rules::kWatchStep * 1000.0));
    LessonTask::sleep(watchdog, *m_s.scheduler, step, [self, weak] {
        const Task alive = weak.lock();
        if (!self || !alive || alive->isCancelled())
            return;
        const RoadPhase phase = self->m_game->phase();
        const bool stalled = self->now().secondsSince(self->m_lastChunkAt) > Rules::kStallAfter;
        // Assessing, a note, a skip: the next arming starts a new watch.
        if ((phase == RoadPhase::armed || phase == RoadPhase::listening) && !stalled) {
            self->watch(alive);
            return;
        }
        if (self->m_watchdog == alive)
            self->m_watchdog.reset();
        if (phase == RoadPhase::armed || phase == RoadPhase::listening)
            self->microphoneStalled();
    });
}

void RoadSession::microphoneStalled()
{
    logLine(RoadSessionLines::microphoneStalled(m_game->phase(), m_recorder->stateText().toStdString(),
                                                m_stallRecoveries));
    if (m_stallRecoveries >= Rules::kStallRestarts) {
        pause();
        return;
    }
    ++m_stallRecoveries;
    const Task task = newFlow();
    recoverFromStall(task);
}

void RoadSession::recoverFromStall(const Task &task)
{
    // The whole word is armed again, also when the stall hit a drill take.
    stopListening();
    rearm(task, true, m_autoListen);
}

void RoadSession::interruptionReceived(std::optional<unsigned> type)
{
    if (!type || !Rules::interruptionPauses(*type) || !m_game->isRunning())
        return;
    logLine(RoadSessionLines::interruption());
    pause();
}

void RoadSession::routeChangeReceived(std::optional<unsigned> reason)
{
    if (!reason || !Rules::routeChangePauses(*reason) || !m_game->isRunning())
        return;
    logLine(RoadSessionLines::routeChanged(*reason));
    pause();
}

} // namespace quendal
