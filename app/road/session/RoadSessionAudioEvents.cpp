// What pauses a running road from outside its gate cycle: a microphone that stayed silent after
// the turn's watchdog restarted it (one restart until a gate opens, then the pause), and the audio
// session's interruptions and route changes.
#include "app/foundation/log/Log.h"
#include "app/road/session/RoadSession.h"
#include "core/road/RoadSessionLines.h"

namespace quendal {

namespace Rules = RoadSessionRules;

void RoadSession::microphoneStalled()
{
    logLine(RoadSessionLines::microphoneStalled(m_game->phase(), m_recorder->stateText().toStdString(),
                                                m_turn->restarts()));
    pause();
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
