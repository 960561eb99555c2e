/*
 * Gathers outside events and turns those that matter into a log line and a call of the pause
 * callback. Interruptions and route changes arrive as signals, pass through the session rules and
 * count only while the game runs. A failed microphone arrives as a state of the speaking turn and
 * takes its own path.
 */
#include "app/road/session/RoadAudioEvents.h"

#include "app/audio/AudioInterruptions.h"
#include "app/road/model/RoadGame.h"
#include "app/road/session/AudioRouteWatcher.h"
#include "app/road/session/RoadLog.h"
#include "app/speech/turn/SpeakingTurn.h"
#include "core/road/RoadSessionLines.h"
#include "core/road/RoadSessionRules.h"

namespace quendal {

namespace Rules = RoadSessionRules;

RoadAudioEvents::RoadAudioEvents(const RoadGame &game, SpeakingTurn &turn,
                                 std::shared_ptr<AudioInterruptions> interruptions, bool watchRoutes,
                                 std::function<void()> pause, QObject *parent)
    : QObject(parent), m_game(game), m_turn(turn), m_interruptions(std::move(interruptions)),
      m_pause(std::move(pause))
{
    // The watcher is a child of this object and goes with it.
    if (watchRoutes)
        connect(new AudioRouteWatcher(this), &AudioRouteWatcher::routeChanged, this,
                [this](unsigned reason) { routeChangeReceived(reason); });
    if (m_interruptions) {
        connect(m_interruptions.get(), &AudioInterruptions::began, this,
                [this] { interruptionReceived(AudioInterruptions::kBegan); });
        connect(m_interruptions.get(), &AudioInterruptions::ended, this,
                [this] { interruptionReceived(AudioInterruptions::kEnded); });
    }
    // Queued: the turn is still ending the capture when it tells.
    connect(
        &m_turn, &SpeakingTurn::stateChanged, this,
        [this] {
            // Reads the state when the queued call runs, not when the signal was sent: if the turn
            // has left micFailed by then, nothing happens.
            if (m_turn.state() == SpeakingTurn::State::micFailed)
                microphoneStalled();
        },
        Qt::QueuedConnection);
}

void RoadAudioEvents::microphoneStalled()
{
    // Logged before pausing, so the line holds the phase and recorder state at the moment of the
    // stall. Unlike the two handlers below, this one does not ask whether the game is running.
    RoadLog::line(RoadSessionLines::microphoneStalled(m_game.phase(), m_turn.recorder().stateText().toStdString(),
                                                      m_turn.restarts()));
    m_pause();
}

void RoadAudioEvents::interruptionReceived(std::optional<unsigned> type)
{
    // The empty check comes first because the rule needs the value; the game check drops events
    // that arrive when no road is running.
    if (!type || !Rules::interruptionPauses(*type) || !m_game.isRunning())
        return;
    RoadLog::line(RoadSessionLines::interruption());
    m_pause();
}

void RoadAudioEvents::routeChangeReceived(std::optional<unsigned> reason)
{
    if (!reason || !Rules::routeChangePauses(*reason) || !m_game.isRunning())
        return;
    RoadLog::line(RoadSessionLines::routeChanged(*reason));
    m_pause();
}

} // namespace quendal
