#pragma once
// The playback bar of a take: its play button plays the whole file (or only a range of it,
// padded) once and stops a running playback; its repeat toggle plays the same span looped. The
// toggle turns itself off when the player stops by itself or is stopped from elsewhere, seen at
// the next pass of the event loop, so the player's own stop-before-play inside one call never
// turns it off. PlaybackBar.qml lays it out. UI thread only.
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/audio/AudioPlayer.h"
#include "app/foundation/time/AppTime.h"
#include "app/foundation/time/Scheduler.h"

namespace quendal {

class PlaybackBarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The screen's player of the learner's take (an AudioPlayer); without one nothing plays.
    Q_PROPERTY(QObject *player READ playerObject WRITE setPlayerObject NOTIFY playerChanged)
    // The part of the file to play: [start, end] in seconds, or undefined for the whole file.
    Q_PROPERTY(QVariant range READ rangeVariant WRITE setRangeVariant NOTIFY rangeChanged)
    Q_PROPERTY(bool looping READ looping NOTIFY loopingChanged)
    Q_PROPERTY(bool showsStop READ showsStop NOTIFY labelChanged)
    Q_PROPERTY(QString playTitle READ playTitle NOTIFY labelChanged)
    Q_PROPERTY(QString playSymbol READ playSymbol NOTIFY labelChanged)
    Q_PROPERTY(QString repeatName READ repeatName NOTIFY loopingChanged)

public:
    using TimeRange = AudioPlayer::TimeRange;

    explicit PlaybackBarModel(QObject *parent = nullptr);
    ~PlaybackBarModel() override;

    // The scheduler the end-of-playback look runs on (not owned; the process-wide one by default).
    void setScheduler(Scheduler *scheduler) { m_scheduler = scheduler; }

    void setPlayer(AudioPlayer *player);
    AudioPlayer *player() const { return m_player.data(); }
    const std::optional<TimeRange> &range() const { return m_range; }
    void setRange(std::optional<TimeRange> range);

    bool looping() const { return m_looping; }
    // "Stop" while the player plays a single pass; "Me" otherwise, a looped playback included.
    bool showsStop() const;
    QString playTitle() const;
    QString playSymbol() const;
    QString repeatName() const;

    // The play button.
    Q_INVOKABLE void play();
    // The repeat toggle.
    Q_INVOKABLE void toggleRepeat();

signals:
    void playerChanged();
    void rangeChanged();
    void loopingChanged();
    void labelChanged();

private:
    QObject *playerObject() const;
    void setPlayerObject(QObject *player);
    QVariant rangeVariant() const;
    void setRangeVariant(const QVariant &range);
    bool playing() const { return m_player && m_player->isPlaying(); }
    void start(bool loop);
    void setLooping(bool looping);
    void playingChanged();
    void settle();

    Scheduler *m_scheduler = &AppTime::scheduler();
    QPointer<AudioPlayer> m_player;
    QMetaObject::Connection m_playerConnection;
    std::optional<TimeRange> m_range;
    bool m_looping = false;
    // Whether the player played when the bar last looked.
    bool m_wasPlaying = false;
    ScheduledJob m_settle;
};

} // namespace quendal
