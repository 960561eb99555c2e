#pragma once
// What pauses a running road from outside its gate cycle: a microphone that stayed silent after
// the turn's watchdog restarted it (one restart until a gate opens, then the pause), and the
// audio session's interruptions and route changes.
#include <functional>
#include <memory>
#include <optional>

#include <QObject>

namespace quendal {

class AudioInterruptions;
class RoadGame;
class SpeakingTurn;

class RoadAudioEvents : public QObject {
    Q_OBJECT

public:
    // `pause` pauses the road. `interruptions`: none, the road hears of none; `watchRoutes`: the
    // system's audio devices coming and going are watched.
    RoadAudioEvents(const RoadGame &game, SpeakingTurn &turn, std::shared_ptr<AudioInterruptions> interruptions,
                    bool watchRoutes, std::function<void()> pause, QObject *parent = nullptr);

    // Values as the platform's notifications carry them; none when the notification had none
    // readable.
    // An interruption of type 1 (began) pauses a running road; the end of one changes nothing.
    void interruptionReceived(std::optional<unsigned> type);
    // A device that came (reason 1) or went (reason 2) pauses a running road.
    void routeChangeReceived(std::optional<unsigned> reason);

private:
    // The turn's watchdog gave up on a microphone that stayed silent: the road pauses.
    void microphoneStalled();

    const RoadGame &m_game;
    SpeakingTurn &m_turn;
    std::shared_ptr<AudioInterruptions> m_interruptions;
    std::function<void()> m_pause;
};

} // namespace quendal
