/*
 * Plays stretches of the loaded file through a PlaybackGraph that is made on the first play and
 * then kept. play() clamps the range, schedules it as one segment and starts a ticker that
 * publishes the position. The segment's completion comes back to segmentFinished(), which
 * schedules it again for a loop or ends the playback. m_generation ties each completion to its
 * playback, so it must change before a new segment is scheduled and whenever one is stopped. The
 * setters emit their signal only when the value differs.
 */
#include "app/audio/AudioPlayer.h"

#include <QPointer>
#include <QVariantList>

#include "app/audio/PositionTicker.h"

namespace quendal {

AudioPlayer::AudioPlayer(std::shared_ptr<AudioOutput> output, Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_output(std::move(output)), m_scheduler(scheduler)
{
}

AudioPlayer::~AudioPlayer() = default;

void AudioPlayer::setFile(std::shared_ptr<const AudioFile> file)
{
    if (file == m_file)
        return;
    m_file = std::move(file);
    emit fileChanged();
}

double AudioPlayer::duration() const { return m_file ? m_file->duration() : 0.0; }

PlaybackGraph &AudioPlayer::ensureGraph()
{
    if (!m_graph) {
        m_graph = std::make_unique<PlaybackGraph>(m_output);
        // A rate chosen before the graph existed was only stored in m_rate, so it is applied here.
        m_graph->setRate(m_rate);
    }
    return *m_graph;
}

void AudioPlayer::play(double from, double to, bool loop, bool padded)
{
    if (!m_file)
        return;
    // Comes before the range checks, so an empty range still ends the current playback. It also
    // clears the loop flag, which is why setLoop() follows it.
    stop();
    double start = padded ? from - m_padding : from;
    if (start < 0)
        start = 0;
    double end = padded ? to + m_padding : to;
    if (end > duration())
        end = duration();
    // Written as a negated comparison so that a NaN bound is refused as well as an empty or
    // reversed range.
    if (!(start < end))
        return;
    setLoop(loop);
    setCurrentRange(TimeRange{start, end});
    // The platform's audio-session category has no counterpart here.
    PlaybackGraph &graph = ensureGraph();
    if (!graph.start(m_file->sampleRate))
        return;
    const double rate = m_file->sampleRate;
    // Seconds become whole frames, fractions dropped: 0.5 to 1.25 s at 16000 Hz starts at frame
    // 8000 and runs for 12000 frames.
    const auto startFrame = static_cast<std::int64_t>(start * rate);
    const auto count = static_cast<std::uint32_t>((end - start) * rate);
    ++m_generation;
    scheduleSegment(m_file, startFrame, count);
    setSegmentStart(start);
    graph.play();
    setIsPlaying(true);
    stopTicker();
    m_ticker = m_scheduler.every(kPositionTickInterval, [this] { tick(); });
}

void AudioPlayer::scheduleSegment(std::shared_ptr<const AudioFile> file, std::int64_t startFrame, std::uint32_t count)
{
    QPointer<AudioPlayer> self(this);
    const std::uint64_t generation = m_generation;
    auto samples = file->samples;
    // The callback holds the file itself, so a loop goes on with the same file even if setFile()
    // replaces m_file meanwhile. The QPointer covers a player destroyed before the completion
    // arrives.
    m_graph->schedule(std::move(samples), startFrame, count, [self, file, startFrame, count, generation] {
        if (self)
            self->segmentFinished(file, startFrame, count, generation);
    });
}

void AudioPlayer::segmentFinished(const std::shared_ptr<const AudioFile> &file, std::int64_t startFrame,
                                  std::uint32_t count, std::uint64_t generation)
{
    // A segment that a later play or stop removed reports late; it is not this playback's end.
    if (generation != m_generation)
        return;
    if (m_loop && m_graph->isPlaying()) {
        // The generation stays the same, so the completion of this repeat is accepted too.
        scheduleSegment(file, startFrame, count);
        return;
    }
    setIsPlaying(false);
    stopTicker();
}

void AudioPlayer::stop()
{
    if (!m_graph)
        return;
    ++m_generation;
    setLoop(false);
    m_graph->stop();
    setIsPlaying(false);
    stopTicker();
}

void AudioPlayer::tick()
{
    if (!m_isPlaying || !m_graph)
        return;
    const auto played = m_graph->playerTime();
    if (!played)
        return;
    // Played time is scaled by the rate to get file time: 3 s played at rate 0.5 from a segment
    // start of 2 s gives 3.5 s.
    setCurrentTime(m_segmentStart + *played * static_cast<double>(m_rate));
}

void AudioPlayer::stopTicker()
{
    m_ticker.cancel();
    setCurrentTime(std::nullopt);
}

void AudioPlayer::setRate(float rate)
{
    if (m_graph)
        m_graph->setRate(rate);
    if (rate == m_rate)
        return;
    m_rate = rate;
    emit rateChanged();
}

void AudioPlayer::setPadding(double padding)
{
    if (padding == m_padding)
        return;
    m_padding = padding;
    emit paddingChanged();
}

void AudioPlayer::setIsPlaying(bool value)
{
    if (value == m_isPlaying)
        return;
    m_isPlaying = value;
    emit isPlayingChanged();
}

void AudioPlayer::setCurrentTime(std::optional<double> value)
{
    if (value == m_currentTime)
        return;
    m_currentTime = value;
    emit currentTimeChanged();
}

void AudioPlayer::setSegmentStart(double value)
{
    if (value == m_segmentStart)
        return;
    m_segmentStart = value;
    emit segmentStartChanged();
}

void AudioPlayer::setLoop(bool value)
{
    if (value == m_loop)
        return;
    m_loop = value;
    emit loopChanged();
}

void AudioPlayer::setCurrentRange(std::optional<TimeRange> value)
{
    if (value == m_currentRange)
        return;
    m_currentRange = value;
    emit currentRangeChanged();
}

QVariant AudioPlayer::currentTimeForViews() const
{
    // An invalid QVariant reaches QML as undefined.
    return m_currentTime ? QVariant(*m_currentTime) : QVariant();
}

QVariant AudioPlayer::currentRangeForViews() const
{
    if (!m_currentRange)
        return {};
    return QVariantList{m_currentRange->start, m_currentRange->end};
}

} // namespace quendal
