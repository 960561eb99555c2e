#pragma once
// Scrubbing through a take with a finger, as on a tape: forwards, backwards or standing still,
// the sound under the finger plays in short grains (ScrubState) while the listening position
// glides toward it. The practice screen owns one player, hands it each new take, calls scrub(to)
// for every movement of a drag and endScrub() when the drag ends; it draws the playhead from
// `position`. The output is paused 0.15 s after a drag, never stopped. UI thread only.
#include <memory>

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "app/audio/AudioOutput.h"
#include "app/audio/ScrubState.h"
#include "app/foundation/time/Scheduler.h"

namespace quendal {

class ScrubPlayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The practice screen makes its scrub player.")
    Q_PROPERTY(bool isScrubbing READ isScrubbing NOTIFY isScrubbingChanged)
    // Seconds; refreshed 30 times a second while scrubbing, kept after a drag.
    Q_PROPERTY(double position READ position NOTIFY positionChanged)

public:
    static constexpr std::chrono::milliseconds kPauseDelay{150};

    ScrubPlayer(std::shared_ptr<AudioOutput> output, Scheduler &scheduler, QObject *parent = nullptr);
    ~ScrubPlayer() override;

    // A new take (16 kHz mono). While no drag is in progress it is in force from the next
    // drag on, from its start; during a drag the next render pass takes it.
    void setSamples(std::vector<float> samples);
    // Moves the finger to `seconds` (limited to the take); the first call of a drag starts the sound.
    Q_INVOKABLE void scrub(double seconds);
    // Ends the drag: the sound fades, and the output pauses 0.15 s later unless a new drag began.
    Q_INVOKABLE void endScrub();

    bool isScrubbing() const { return m_isScrubbing; }
    double position() const { return m_position; }
    bool isTicking() const { return m_ticker.isActive(); }
    const ScrubState &state() const { return *m_state; }

signals:
    void isScrubbingChanged();
    void positionChanged();

private:
    // The output, started with the render function on first use; false when it cannot run.
    bool runEngine();
    void setIsScrubbing(bool value);
    void setPosition(double value);

    std::shared_ptr<AudioOutput> m_output;
    Scheduler &m_scheduler;
    std::shared_ptr<ScrubState> m_state = std::make_shared<ScrubState>();
    ScheduledJob m_ticker;
    ScheduledJob m_pause;
    double m_position = 0;
    bool m_isScrubbing = false;
};

} // namespace quendal
