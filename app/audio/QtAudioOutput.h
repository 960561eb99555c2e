#pragma once
// The real speaker: a Qt Multimedia sink in pull mode on the device, mono 32-bit float at the
// rate start() asks for (the sound server converts to the device's rate). Qt's sink pulls on the
// thread that created it, so the render function runs there; it must still only take short locks.
#include <memory>

#include <QAudioDevice>
#include <QObject>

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
    int sampleRate() const override { return m_rate; }

private:
    class RenderDevice;
    void stopSink();

    QAudioDevice m_device;
    bool m_useDefault;
    QAudioSink *m_sink = nullptr;
    RenderDevice *m_source = nullptr;
    int m_rate = 0;
};

} // namespace quendal
