#pragma once
// A speaking turn's captures: the recorder and its warm-up, the hands-free capture with the speech
// trigger, the hold capture, the chunk handler, the watchdog and stop. It knows no model and no
// gate: what comes before a capture (the turn's wait for the model) is handed in, and what it
// heard goes back to the caller as samples. The turn's state, meter and take stay the turn's; the
// capture reads and moves them through the Turn it is given.
//
// Lives on the user-interface thread; every callback holds the capture weakly and gives up when a
// stop() or a newer capture came in between (the capture token moved).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>

#include "app/audio/AudioRecorder.h"
#include "app/foundation/time/Clock.h"
#include "app/foundation/time/Scheduler.h"
#include "app/speech/SpeakCheckState.h"
#include "app/speech/turn/SpeakingTurnSettings.h"
#include "app/speech/turn/TurnMicrophone.h"
#include "core/audio/SpeechTrigger.h"
#include "core/time/Instant.h"

namespace quendal {

class SpeakingTurnCapture : public QObject {
    Q_OBJECT

public:
    using State = SpeakCheckState;
    using Samples = std::vector<float>;
    // What comes before a capture; it answers whether the capture may go on.
    using Prepare = std::function<void(std::function<void(bool)> ready)>;

    // What the capture reads and moves of the turn it serves.
    struct Turn {
        std::function<State()> state;
        std::function<void(State)> setState;
        std::function<void(double)> setLevel;
        std::function<void(bool)> setHearing;
        // A capture is armed: the turn's last take is gone.
        std::function<void()> forgetTake;
        // The turn gives up any wait for the model, quietly (in stop(), once the capture's own
        // callbacks give up).
        std::function<void()> abandonModelWait;
    };

    // `heardChunk` hears every chunk first (see SpeakingTurn::Services); it may be empty.
    SpeakingTurnCapture(SpeakingTurnSettings settings, std::shared_ptr<const Clock> clock,
                        std::shared_ptr<Scheduler> scheduler, const TurnMicrophone &microphone,
                        std::function<void(double levelDBFS, double secondsHeld)> heardChunk, Turn turn,
                        QObject *parent = nullptr);
    ~SpeakingTurnCapture() override;

    AudioRecorder &recorder() const { return *m_recorder; }

    // A capture is on its way (waiting, listening) or the turn assesses.
    bool isBusy() const;

    // See the SpeakingTurn methods of the same names.
    void warm(std::function<void(bool)> done);
    bool isWarming() const { return static_cast<bool>(m_warming); }
    void waitForPress();
    void hearRecorder() { installChunkHandler(); }
    void forgiveRestarts() { m_restarts = 0; }
    int restarts() const { return m_restarts; }
    const SpeechTrigger &trigger() const { return m_trigger; }
    bool watching() const { return m_watchdog.isActive(); }

    // A hands-free capture of `word` on the recorder as the screen keeps it: `heard` gets the take,
    // and the turn goes idle first; none as SpeakingTurn::listen() says.
    void listen(const QString &word, std::function<void(std::optional<Samples>)> heard);
    // One hands-free capture of `word`: `prepare`, the warm-up, then listening until the trigger
    // cuts the take. `heard` gets it, or none: at once while busy, when `prepare` or the warm-up
    // say no, after the time-out or the watchdog gave up, and after stop().
    void check(const QString &word, const Prepare &prepare, std::function<void(std::optional<Samples>)> heard);
    // The hold button was pressed: `prepare`, the warm-up, then the held span starts 0.2 s
    // before that moment. A release meanwhile ends it (holdHint when it came during the warm-up).
    void beginHold(const Prepare &prepare);
    // The hold button was let go: the held span when it is longer than the settings' shortest
    // hold; none when no hold was armed, or (with holdHint) when it was too short.
    std::optional<Samples> endHold();
    // Ends any capture at once; a caller still waiting gets none. Preparing and listening become
    // idle; a microphone the settings release after a take is released.
    void stop();

private:
    // Which capture runs: none (chunks only move the buffer cut), auto (chunks feed the
    // trigger), hold (chunks only drive the meter), waiting for the press (as none, but watched
    // when the settings say so).
    enum class Mode { none, automatic, hold, waiting };
    struct WarmUp;
    using Segment = std::optional<SpeechTrigger::Range>;

    void finishWarmUp(const std::shared_ptr<WarmUp> &warmUp);
    void installChunkHandler();
    double bufferedSeconds() const;
    void cutOnArming();
    // Arms a hands-free capture of `word`; `take` gets the segment the trigger found, or none.
    void armAutomatic(const QString &word, std::function<void(Segment)> take);
    void armHold();
    void handleChunk(double levelDBFS, double secondsHeld);
    void resume(Segment segment);
    void scheduleWatchdog();
    // A fresh watch from now, with the restarts counted afresh unless counted until forgiven.
    void startWatch();
    // The running capture is one the settings' watchdog watches.
    bool watched() const;
    // The microphone stays silent: micFailed, and the capture ends.
    void giveUpOnMicrophone();
    void watchdog();
    void afterRestart(std::uint64_t token);
    // Stops the recorder and gives up its session when the settings ask so after a take.
    void releaseMicrophone();

    SpeakingTurnSettings m_settings;
    std::shared_ptr<const Clock> m_clock;
    std::shared_ptr<Scheduler> m_scheduler;
    std::function<void(double, double)> m_heardChunk;
    Turn m_turn;

    std::unique_ptr<AudioRecorder> m_recorder;
    Mode m_mode = Mode::none;
    SpeechTrigger m_trigger;
    // The recorder's buffered seconds when the current capture was armed.
    double m_armedAt = 0;
    bool m_holdReleased = false;
    // The pending wait of an automatic capture, resumed once with a span of seconds or none.
    std::function<void(Segment)> m_continuation;
    // The microphone start in progress, joined by concurrent callers.
    std::shared_ptr<WarmUp> m_warming;
    // When the last recorder chunk arrived; the distant past before any.
    Instant m_lastChunkAt = Instant::fromReferenceSeconds(-63114076800.0);

    // Moves on at every stop() and every arming: a capture's callbacks that find it moved give up.
    std::uint64_t m_captureToken = 0;
    // A capture is waiting for what comes before it or the microphone; it counts as busy.
    bool m_starting = false;
    // The caller of a hands-free capture that is not armed yet.
    std::function<void(std::optional<Samples>)> m_startWait;
    // Microphone restarts of the running capture (or since the screen forgave them).
    int m_restarts = 0;
    ScheduledJob m_watchdog;
};

} // namespace quendal
