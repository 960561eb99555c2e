#pragma once
// The real speaker: a Qt Multimedia sink in pull mode, mono 32-bit float at the rate start()
// asks for (the sound server converts to the device's rate). The sink lives on a thread of its
// own, so the render function runs there and a busy user-interface thread cannot starve it.
// A sink that fails while started is reported as a lost stream.
#include <atomic>
#include <functional>

#include <QAudioDevice>
#include <QObject>
#include <QThread>

#include "app/audio/AudioOutput.h"

class QAudioSink;

namespace quendal {

class QtAudioOutput final : public QObject, public AudioOutput {
    Q_OBJECT
public:
    // The system's default output unless a device is given.
    explicit QtAudioOutput(QObject *parent = nullptr);
    explicit QtAudioOutput(const QAudioDevice &device, QObject *parent = nullptr);
    ~QtAudioOutput() override;

    bool start(int sampleRate, Render render) override;
    void pause() override;
    bool resume() override;
    bool isRunning() const override;
    bool isStarted() const override;
    int sampleRate() const override { return m_rate.load(); }
    // What the sound server holds ahead of the speaker once started: the delay of every sound.
    int bufferMilliseconds() const { return m_bufferMs.load(); }

    // Asked of the sound server. Without a request it keeps about two seconds queued, and
    // an effect or a reference word would sound that long after the learner's action; below
    // 100 ms a busy processor starves the stream into silence.
    static constexpr int kRequestedBufferMs = 100;

signals:
    // A started sink stopped with an error nobody asked for (its device went away, the sound
    // server ended). Emitted on the output's audio thread.
    void streamLost();

private:
    class RenderDevice;
    // Runs `job` on the audio thread and waits for it.
    void onAudioThread(const std::function<void()> &job);
    // Audio thread only.
    void stopSink();
    bool sinkRuns() const;

    QAudioDevice m_device;
    bool m_useDefault;
    QThread m_thread;
    QObject *m_worker = nullptr; // lives on m_thread
    QAudioSink *m_sink = nullptr;
    RenderDevice *m_source = nullptr;
    std::atomic<int> m_rate{0};
    std::atomic<int> m_bufferMs{0};
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_running{false};
    // Audio thread only: the sink's own start and stop report nothing.
    bool m_quiet = false;
};

} // namespace quendal
