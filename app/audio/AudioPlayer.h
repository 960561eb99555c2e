#pragma once
// Plays a loaded sound file, or a stretch of it, at any rate without changing the pitch, once or
// looped, publishing whether it plays and where it is (polled 30 times a second). Each screen
// that plays the learner's takes owns one player for its lifetime. UI thread only.
//
// Every play tags its schedule with a new generation: the completion of a segment that an
// earlier play or stop() removed arrives late and is ignored, so it can neither repeat an old
// looped segment nor end the current playback.
#include <cstdint>
#include <memory>
#include <optional>

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "app/audio/AudioFile.h"
#include "app/audio/AudioOutput.h"
#include "app/audio/PlaybackGraph.h"
#include "app/foundation/time/Scheduler.h"

namespace quendal {

class AudioPlayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen makes its own audio player.")
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    // Seconds into the file, or undefined while no position is known.
    Q_PROPERTY(QVariant currentTime READ currentTimeForViews NOTIFY currentTimeChanged)
    Q_PROPERTY(double segmentStart READ segmentStart NOTIFY segmentStartChanged)
    Q_PROPERTY(float rate READ rate WRITE setRate NOTIFY rateChanged)
    Q_PROPERTY(double padding READ padding WRITE setPadding NOTIFY paddingChanged)
    Q_PROPERTY(bool loop READ loop NOTIFY loopChanged)
    // [start, end] in seconds of the latest playback, or undefined.
    Q_PROPERTY(QVariant currentRange READ currentRangeForViews NOTIFY currentRangeChanged)
    Q_PROPERTY(double duration READ duration NOTIFY fileChanged)

public:
    struct TimeRange {
        double start = 0;
        double end = 0;
        bool operator==(const TimeRange &) const = default;
    };
    static constexpr double kDefaultPadding = 0.12;

    // `output` is the speaker the graph will use; `scheduler` drives the position ticker.
    AudioPlayer(std::shared_ptr<AudioOutput> output, Scheduler &scheduler, QObject *parent = nullptr);
    ~AudioPlayer() override;

    // Replaces the loaded file; nothing else changes (owners stop first).
    void setFile(std::shared_ptr<const AudioFile> file);
    const std::shared_ptr<const AudioFile> &file() const { return m_file; }
    // The file's length in seconds, 0 without a file.
    double duration() const;

    // Plays [from, to] (widened by `padding` at both ends when padded, then clamped to the file).
    // Without a file nothing happens; an empty segment only stops the current playback.
    Q_INVOKABLE void play(double from, double to, bool loop, bool padded);
    Q_INVOKABLE void stop();

    bool isPlaying() const { return m_isPlaying; }
    std::optional<double> currentTime() const { return m_currentTime; }
    double segmentStart() const { return m_segmentStart; }
    float rate() const { return m_rate; }
    // Takes effect at once when the graph exists (also when unchanged); no range check.
    void setRate(float rate);
    double padding() const { return m_padding; }
    void setPadding(double padding);
    bool loop() const { return m_loop; }
    std::optional<TimeRange> currentRange() const { return m_currentRange; }
    // The position ticker runs.
    bool isTicking() const { return m_ticker.isActive(); }
    // The graph, made at the first play that reaches the engine; nullptr before.
    const PlaybackGraph *graph() const { return m_graph.get(); }

signals:
    void isPlayingChanged();
    void currentTimeChanged();
    void segmentStartChanged();
    void rateChanged();
    void paddingChanged();
    void loopChanged();
    void currentRangeChanged();
    void fileChanged();

private:
    QVariant currentTimeForViews() const;
    QVariant currentRangeForViews() const;
    PlaybackGraph &ensureGraph();
    void scheduleSegment(std::shared_ptr<const AudioFile> file, std::int64_t startFrame, std::uint32_t count);
    void segmentFinished(const std::shared_ptr<const AudioFile> &file, std::int64_t startFrame, std::uint32_t count,
                         std::uint64_t generation);
    void tick();
    void stopTicker();
    void setIsPlaying(bool value);
    void setCurrentTime(std::optional<double> value);
    void setSegmentStart(double value);
    void setLoop(bool value);
    void setCurrentRange(std::optional<TimeRange> value);

    std::shared_ptr<AudioOutput> m_output;
    Scheduler &m_scheduler;
    std::unique_ptr<PlaybackGraph> m_graph;
    std::shared_ptr<const AudioFile> m_file;
    ScheduledJob m_ticker;
    std::optional<double> m_currentTime;
    std::optional<TimeRange> m_currentRange;
    double m_segmentStart = 0;
    double m_padding = kDefaultPadding;
    std::uint64_t m_generation = 0;
    float m_rate = 1.0f;
    bool m_isPlaying = false;
    bool m_loop = false;
};

} // namespace quendal
