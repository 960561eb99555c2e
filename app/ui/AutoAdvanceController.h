#pragma once
// The automatic-advance button's decisions: a countdown that fires the action once when it completes,
// a short tap that fires at once, a longer press that only holds the countdown, and no countdown at all
// while the setting is off, the screen does not ask for it, or a screen reader runs.
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "app/foundation/devices/ScreenReader.h"
#include "app/foundation/time/AppTime.h"

namespace quendal {

class AutoAdvanceController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool armed READ armed WRITE setArmed NOTIFY armedChanged)
    Q_PROPERTY(quendal::ScreenReader *screenReader READ screenReader WRITE setScreenReader NOTIFY screenReaderChanged)
    Q_PROPERTY(double duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(bool autoAdvance READ autoAdvance WRITE setAutoAdvance NOTIFY autoAdvanceChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool holding READ holding NOTIFY holdingChanged)
    Q_PROPERTY(bool fired READ fired NOTIFY firedChanged)
    Q_PROPERTY(bool paused READ paused NOTIFY pausedChanged)

public:
    // Presses shorter than this fire; longer ones only hold the countdown.
    static constexpr double kTapSeconds = 0.25;
    // The countdown's step.
    static constexpr double kTickSeconds = 0.016;

    // Follows the system's screen reader (QML makes it so; a view may bind screenReader).
    explicit AutoAdvanceController(QObject *parent = nullptr);
    // Follows `reader` (not owned).
    explicit AutoAdvanceController(ScreenReader *reader, QObject *parent = nullptr);
    ~AutoAdvanceController() override;

    // Replaces the clock and scheduler (not owned; the process-wide ones by default) and restarts
    // the countdown on them.
    void setTime(const Clock *clock, Scheduler *scheduler);
    // Replaces the screen reader (not owned); nullptr means none runs.
    void setScreenReader(ScreenReader *reader);
    ScreenReader *screenReader() const { return m_reader; }

    // Whether the screen wants the automatic advance now.
    bool armed() const { return m_armed; }
    void setArmed(bool armed);
    // The countdown's length in seconds of not-held time; zero or less completes on the first tick.
    double duration() const { return m_duration; }
    void setDuration(double seconds);
    // The learner's setting "autoAdvance".
    bool autoAdvance() const { return m_autoAdvance; }
    void setAutoAdvance(bool on);
    // Whether the button is on screen; the countdown only runs while it is.
    bool active() const { return m_active; }
    void setActive(bool active);

    // Armed, the setting on and no screen reader.
    bool running() const { return m_running; }
    // 0…1, the part of the countdown done.
    double progress() const { return m_progress; }
    bool holding() const { return m_holding; }
    // The countdown has already fired (further taps are ignored while running).
    bool fired() const { return m_fired; }
    // Running and held: the button shows its pause symbol.
    bool paused() const { return m_running && m_holding; }

    // A touch went down on the button (only the first change of a touch counts).
    Q_INVOKABLE void touchBegan();
    // The touch ended; fires when it lasted less than kTapSeconds.
    Q_INVOKABLE void touchEnded();
    // The touch was taken away (e.g. by a scrolling parent): stop holding, do not fire.
    Q_INVOKABLE void touchCancelled();
    // Fires the action: once per countdown while running, on every call otherwise.
    Q_INVOKABLE void fire();

    void classBegin() override;
    void componentComplete() override;

signals:
    // The action.
    void triggered();
    void armedChanged();
    void screenReaderChanged();
    void durationChanged();
    void autoAdvanceChanged();
    void activeChanged();
    void runningChanged();
    void progressChanged();
    void holdingChanged();
    void firedChanged();
    void pausedChanged();

private:
    bool computeRunning() const;
    void reevaluate();
    void restartCountdown();
    void tick();
    void setProgress(double progress);
    void setHolding(bool holding);
    void setFired(bool fired);

    double now() const { return m_clock->monotonicSeconds(); }

    const Clock *m_clock = &AppTime::clock();
    Scheduler *m_scheduler = &AppTime::scheduler();
    ScheduledJob m_ticking;
    QPointer<ScreenReader> m_reader;
    QMetaObject::Connection m_readerConnection;
    bool m_complete = true;

    bool m_armed = false;
    double m_duration = 1.0;
    bool m_autoAdvance = true;
    bool m_active = true;

    bool m_running = false;
    double m_progress = 0;
    bool m_holding = false;
    bool m_fired = false;
    std::optional<double> m_touchStart;
    double m_lastTick = 0;
};

} // namespace quendal
