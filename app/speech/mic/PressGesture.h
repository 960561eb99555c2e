#pragma once
// A press-and-hold gesture as the hold controls read it: `pressed` once when a touch goes down,
// `released` once when it ends (the finger lifts, strays too far, or the touch is taken away),
// so every press is followed by exactly one release and neither comes twice in a row. A touch
// held past the minimum duration only counts as a long press: the release still waits for the
// finger, and a touch shorter than the minimum still gives its press and release.
#include <QObject>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/time/AppTime.h"
#include "app/foundation/time/Scheduler.h"

namespace quendal {

// What a screen reader hears of a hold control: "Recording. Release to stop." while recording,
// "Hold to record" otherwise; its one action "Stop" or "Start recording".
QString holdControlName(bool recording);
QString holdControlAction(bool recording);

class PressGesture : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double minimumDuration READ minimumDuration WRITE setMinimumDuration NOTIFY minimumDurationChanged)
    Q_PROPERTY(double maximumDistance READ maximumDistance WRITE setMaximumDistance NOTIFY maximumDistanceChanged)
    Q_PROPERTY(bool pressing READ pressing NOTIFY pressingChanged)
    Q_PROPERTY(bool longPress READ longPress NOTIFY longPressChanged)
    // Whether the caller records now; chooses the screen reader's texts and action.
    Q_PROPERTY(bool recording READ recording WRITE setRecording NOTIFY recordingChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY recordingChanged)
    Q_PROPERTY(QString actionName READ actionName NOTIFY recordingChanged)

public:
    explicit PressGesture(QObject *parent = nullptr);
    ~PressGesture() override;

    // The scheduler the minimum duration runs on (not owned; the process-wide one by default).
    void setScheduler(Scheduler *scheduler) { m_scheduler = scheduler; }

    // Seconds a touch must last to count as a long press.
    double minimumDuration() const { return m_minimumDuration; }
    void setMinimumDuration(double seconds);
    // Points the finger may move from where it went down before the press ends.
    double maximumDistance() const { return m_maximumDistance; }
    void setMaximumDistance(double points);

    bool pressing() const { return m_pressing; }
    // The touch has lasted the minimum duration; nothing waits on it.
    bool longPress() const { return m_longPress; }

    bool recording() const { return m_recording; }
    void setRecording(bool recording);
    QString accessibleName() const { return holdControlName(m_recording); }
    QString actionName() const { return holdControlAction(m_recording); }

    // The screen reader's action: `released` while recording, `pressed` otherwise; the touch
    // state is left alone.
    Q_INVOKABLE void accessibilityAction();

    // A touch went down at `point`: pressed, unless a press is under way already.
    Q_INVOKABLE void touchBegan(QPointF point);
    // The touch moved to `point`: a move beyond the maximum distance ends the press.
    Q_INVOKABLE void touchMoved(QPointF point);
    // The finger lifted.
    Q_INVOKABLE void touchEnded() { finish(); }
    // The system took the touch away.
    Q_INVOKABLE void touchCancelled() { finish(); }

signals:
    void pressed();
    void released();
    void minimumDurationChanged();
    void maximumDistanceChanged();
    void pressingChanged();
    void longPressChanged();
    void recordingChanged();

private:
    void finish();
    void setPressing(bool pressing);
    void setLongPress(bool longPress);

    Scheduler *m_scheduler = &AppTime::scheduler();
    ScheduledJob m_minimum;
    double m_minimumDuration = 0.05;
    double m_maximumDistance = 60;
    bool m_pressing = false;
    bool m_longPress = false;
    bool m_recording = false;
    QPointF m_start;
};

} // namespace quendal
