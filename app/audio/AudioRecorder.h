#pragma once
// The one microphone capture. Converts whatever the input delivers to 16 kHz mono float, keeps
// every sample of the take, publishes the level and peak of the latest chunk, the time since
// the start and a live measurement of the whole take, calls the owner back after every chunk,
// restarts itself when the audio hardware changes (keeping the take), and writes the take or a
// range of it as a WAVE file. Lives on the user-interface thread; each screen or session owns
// its own recorder and stops it before releasing it.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <QObject>
#include <QString>

#include "app/audio/AudioInput.h"
#include "app/audio/RecorderState.h"
#include "app/foundation/errors/AppError.h"
#include "app/foundation/time/Clock.h"
#include "core/audio/AudioMeasurement.h"
#include "core/time/Instant.h"

namespace quendal {

class SampleConverter;

class AudioRecorder : public QObject {
    Q_OBJECT
    Q_PROPERTY(State state READ stateValue NOTIFY stateChanged)
    Q_PROPERTY(double levelDBFS READ levelDBFS NOTIFY levelDBFSChanged)
    Q_PROPERTY(double peakDBFS READ peakDBFS NOTIFY peakDBFSChanged)
    Q_PROPERTY(double elapsed READ elapsed NOTIFY elapsedChanged)

public:
    // The state's case as QML reads it, in the order of RecorderState::Case. Capitalised: QML
    // reads enum values only so.
    enum class State { Failed, Idle, RequestingPermission, Recording, Finished, Denied };
    Q_ENUM(State)

    static constexpr int kSampleRate = 16000;
    // New samples between two live measurements (half a second).
    static constexpr qsizetype kLiveMeasurementStep = 8000;
    // The level of silence, and the amplitude at or below which a chunk counts as silent.
    static constexpr double kFloorDBFS = -120;

    // After every processed chunk: the chunk's level and the seconds of audio held.
    using ChunkCallback = std::function<void(double levelDBFS, double secondsHeld)>;

    // Touches nothing of the input until the first start. A null clock means the system clock.
    explicit AudioRecorder(std::shared_ptr<AudioInput> input, std::shared_ptr<const Clock> clock = nullptr,
                           QObject *parent = nullptr);
    ~AudioRecorder() override;

    const RecorderState &state() const { return m_state; }
    State stateValue() const { return State(int(m_state.which())); }
    // For the log: the case's name, a failure's with its reason ("failed(noInput)").
    QString stateText() const { return m_state.text(); }
    double levelDBFS() const { return m_levelDBFS; }
    double peakDBFS() const { return m_peakDBFS; }
    // Seconds from the latest successful start to the latest chunk.
    double elapsed() const { return m_elapsed; }
    const std::vector<float> &samples() const { return m_samples; }
    // Owners may replace the take (cutting it to the spoken part).
    void setSamples(std::vector<float> samples);
    const std::optional<AudioMeasurement> &liveMeasurement() const { return m_liveMeasurement; }
    void setOnChunk(ChunkCallback callback) { m_onChunk = std::move(callback); }

    // Only when idle: configures the session ahead of the first start; errors are ignored.
    void prepareSession();
    // Asks for the microphone: requestingPermission, then idle or denied; `done` gets the answer.
    void requestPermission(std::function<void(bool granted)> done = {});
    // Starts capturing (asking for permission first when needed); `done` runs when the start
    // has ended, the outcome is in state(). Does nothing while recording.
    void start(std::function<void()> done = {});
    // Stops capturing and keeps the take; only while recording.
    void stop(bool deactivateSession);
    // Stops and starts again while recording, old samples first. When the new start fails the
    // take is kept as it was.
    void restart(std::function<void()> done = {});
    // Clears the take and levels; a finished recorder becomes idle. Nothing while recording.
    void reset();
    // Empties the take while recording goes on; the next live measurement waits for 8000 new samples.
    void clearSamples();

    // A copy of the samples from `from` to `to` seconds (truncated to whole samples, clamped to
    // the take); empty when the range selects nothing or a time is not a number.
    std::vector<float> samples(double from, double to) const;
    // Writes the take, or the range, as WAVE (float32, 16 kHz, mono). Throws DomainError (see
    // WavFile::write): nothing to write, too many samples, the folder missing or read-only.
    void write(const QString &path) const;
    void write(const QString &path, double from, double to) const;

    // The error to show for the current state: micDenied when denied, micUnavailable with the
    // failure when failed, none otherwise. Fresh id and date at every call.
    std::optional<AppError> appError() const;

    // One converted chunk, on the user-interface thread. The tap hands chunks over through it.
    void handleChunk(std::span<const float> chunk);

signals:
    void stateChanged();
    void levelDBFSChanged();
    void peakDBFSChanged();
    void elapsedChanged();
    void samplesChanged();
    void liveMeasurementChanged();

private:
    void continueStart(const std::function<void()> &done);
    void fail(const RecorderFailure &failure);
    void installTap(std::shared_ptr<SampleConverter> converter);
    void observeConfigurationChange();
    void onConfigurationChange();
    void setState(const RecorderState &state);
    void setLevel(double level);
    void setPeak(double peak);
    void setElapsed(double elapsed);
    void setLiveMeasurement(const std::optional<AudioMeasurement> &measurement);
    void emptyTake();

    std::shared_ptr<AudioInput> m_input;
    std::shared_ptr<const Clock> m_clock;
    RecorderState m_state;
    double m_levelDBFS = kFloorDBFS;
    double m_peakDBFS = kFloorDBFS;
    double m_elapsed = 0;
    std::vector<float> m_samples;
    std::optional<AudioMeasurement> m_liveMeasurement;
    ChunkCallback m_onChunk;
    std::shared_ptr<SampleConverter> m_converter;
    std::optional<Instant> m_startDate;
    qsizetype m_lastLiveMeasurement = 0;
    QMetaObject::Connection m_configObserver;
    bool m_inputTouched = false;
};

} // namespace quendal
