#include "app/audio/QtAudioOutput.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

namespace quendal {

// An endless stream whose bytes the render function makes on demand.
class QtAudioOutput::RenderDevice final : public QIODevice {
public:
    RenderDevice(Render render, QObject *parent) : QIODevice(parent), m_render(std::move(render)) {}

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return 1 << 16; }

protected:
    qint64 readData(char *data, qint64 maxlen) override
    {
        const auto frames = static_cast<int>(std::min<qint64>(maxlen / qint64(sizeof(float)), 1 << 16));
        if (frames <= 0)
            return 0;
        m_render(reinterpret_cast<float *>(data), frames);
        return static_cast<qint64>(frames) * qint64(sizeof(float));
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    Render m_render;
};

QtAudioOutput::QtAudioOutput(QObject *parent) : QObject(parent), m_useDefault(true) {}

QtAudioOutput::QtAudioOutput(const QAudioDevice &device, QObject *parent)
    : QObject(parent), m_device(device), m_useDefault(false)
{
}

QtAudioOutput::~QtAudioOutput() { stopSink(); }

void QtAudioOutput::stopSink()
{
    if (m_sink) {
        m_sink->stop();
        delete m_sink;
        m_sink = nullptr;
    }
    delete m_source;
    m_source = nullptr;
}

bool QtAudioOutput::start(int sampleRate, Render render)
{
    stopSink();
    m_rate = 0;
    const QAudioDevice device = m_useDefault ? QMediaDevices::defaultAudioOutput() : m_device;
    if (device.isNull() || sampleRate <= 0)
        return false;
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    m_sink = new QAudioSink(device, format, this);
    m_source = new RenderDevice(std::move(render), this);
    m_source->open(QIODevice::ReadOnly);
    m_sink->start(m_source);
    if (m_sink->error() != QAudio::NoError || m_sink->state() == QAudio::StoppedState) {
        stopSink();
        return false;
    }
    m_rate = sampleRate;
    return true;
}

void QtAudioOutput::pause()
{
    if (m_sink && isRunning())
        m_sink->suspend();
}

bool QtAudioOutput::resume()
{
    if (!m_sink)
        return false;
    if (m_sink->state() == QAudio::SuspendedState)
        m_sink->resume();
    return m_sink->error() == QAudio::NoError && isRunning();
}

bool QtAudioOutput::isRunning() const
{
    return m_sink && (m_sink->state() == QAudio::ActiveState || m_sink->state() == QAudio::IdleState);
}

bool QtAudioOutput::isStarted() const { return m_sink != nullptr; }

} // namespace quendal
