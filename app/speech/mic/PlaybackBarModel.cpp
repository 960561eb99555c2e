/*
 * Plays a take once or looped through an AudioPlayer and keeps the repeat toggle in step with what
 * the player really does. The two buttons act on the player directly; each change of its playing
 * state then refreshes the labels and schedules one deferred look. That look compares the player
 * with how it was last seen and drops the loop if playback has ended.
 */
#include "app/speech/mic/PlaybackBarModel.h"

#include <chrono>

#include <QVariantList>

namespace quendal {

PlaybackBarModel::PlaybackBarModel(QObject *parent) : QObject(parent)
{
    connect(this, &PlaybackBarModel::loopingChanged, this, &PlaybackBarModel::labelChanged);
}

PlaybackBarModel::~PlaybackBarModel() = default;

QObject *PlaybackBarModel::playerObject() const { return m_player.data(); }

void PlaybackBarModel::setPlayerObject(QObject *player) { setPlayer(qobject_cast<AudioPlayer *>(player)); }

void PlaybackBarModel::setPlayer(AudioPlayer *player)
{
    if (player == m_player)
        return;
    disconnect(m_playerConnection);
    // A look still pending belongs to the former player and would judge the new one.
    m_settle.cancel();
    m_player = player;
    // The new player's own state becomes the baseline, so a player that is already playing counts
    // as ended once it stops.
    m_wasPlaying = playing();
    if (player)
        m_playerConnection = connect(player, &AudioPlayer::isPlayingChanged, this, &PlaybackBarModel::playingChanged);
    emit playerChanged();
    emit labelChanged();
}

QVariant PlaybackBarModel::rangeVariant() const
{
    if (!m_range)
        return {};
    return QVariantList{m_range->start, m_range->end};
}

void PlaybackBarModel::setRangeVariant(const QVariant &range)
{
    // An undefined value converts to an empty list, which clears the range just as a list of any
    // other length than two does.
    const QVariantList pair = range.toList();
    if (pair.size() == 2)
        setRange(TimeRange{pair[0].toDouble(), pair[1].toDouble()});
    else
        setRange(std::nullopt);
}

void PlaybackBarModel::setRange(std::optional<TimeRange> range)
{
    if (range == m_range)
        return;
    m_range = range;
    emit rangeChanged();
}

bool PlaybackBarModel::showsStop() const { return playing() && !m_looping; }

QString PlaybackBarModel::playTitle() const { return showsStop() ? tr("Stop") : tr("Me"); }

QString PlaybackBarModel::playSymbol() const
{
    return showsStop() ? QStringLiteral("stop.fill") : QStringLiteral("person.wave.2.fill");
}

QString PlaybackBarModel::repeatName() const { return m_looping ? tr("Stop repeating") : tr("Repeat"); }

void PlaybackBarModel::play()
{
    if (!m_player)
        return;
    // Stops a looped playback as well, although the button does not read "Stop" then.
    if (m_player->isPlaying()) {
        m_player->stop();
        setLooping(false);
        return;
    }
    start(false);
}

void PlaybackBarModel::toggleRepeat()
{
    if (!m_player)
        return;
    if (m_looping) {
        m_player->stop();
        setLooping(false);
        return;
    }
    // Set before starting, so labels read while the player starts already see a loop and do not
    // flash "Stop".
    setLooping(true);
    start(true);
    // Nothing to play (no file, an empty span, a speaker that refused): the toggle must not
    // claim a repetition that is not running.
    if (!m_player->isPlaying())
        setLooping(false);
}

void PlaybackBarModel::start(bool loop)
{
    if (m_range)
        m_player->play(m_range->start, m_range->end, loop, true);
    else
        m_player->play(0, m_player->duration(), loop, false);
}

void PlaybackBarModel::setLooping(bool looping)
{
    if (looping == m_looping)
        return;
    m_looping = looping;
    emit loopingChanged();
}

void PlaybackBarModel::playingChanged()
{
    emit labelChanged();
    // Look once the current action is over: a stop that a play undoes at once is not an end.
    if (!m_settle.isActive())
        m_settle = m_scheduler->after(std::chrono::milliseconds(0), [this] { settle(); });
}

// Only a change from playing to silent between two looks ends the loop. A stop followed by a play
// in one call reads true before and true now, so the toggle stays on.
void PlaybackBarModel::settle()
{
    const bool now = playing();
    if (m_wasPlaying && !now)
        setLooping(false);
    m_wasPlaying = now;
}

} // namespace quendal
