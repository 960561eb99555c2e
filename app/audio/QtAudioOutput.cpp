/*
 * Plays mono float audio that a render function makes on demand, on a time-critical thread of its
 * own. Public calls that touch the sink pass a job to a worker on that thread and wait for it, so
 * the sink and its source are created, used and deleted there, while the plain getters read
 * atomics. start() replaces an earlier sink; pause() and resume() act on the one it left.
 */
#include "app/audio/QtAudioOutput.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QMetaObject>

namespace quendal {

// An endless stream whose bytes the render function makes on demand.
class QtAudioOutput::RenderDevice final : public QIODevice {
public:
    explicit RenderDevice(Render render) : m_render(std::move(render)) {}

    bool isSequential() const override { return true; }
    // A constant non-zero amount, so the stream never looks exhausted to the sink.
    qint64 bytesAvailable() const override { return 1 << 16; }

protected:
    qint64 readData(char *data, qint64 maxlen) override
    {
        // Only whole samples are rendered, at most 65536 a call: a request for 4098 bytes gives
        // 1024 frames and returns 4096.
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

QtAudioOutput::QtAudioOutput(QObject *parent) : QtAudioOutput(QAudioDevice(), parent)
{
    m_useDefault = true;
}

QtAudioOutput::QtAudioOutput(const QAudioDevice &device, QObject *parent)
    : QObject(parent), m_device(device), m_useDefault(false)
{
    m_thread.setObjectName(QStringLiteral("quendal.audio.output"));
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    // The worker lives on the audio thread, so it is deleted as that thread finishes, not by the
    // destructor.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start(QThread::TimeCriticalPriority);
}

QtAudioOutput::~QtAudioOutput()
{
    // The sink must go while the audio thread still runs its event loop; after quit() the blocking
    // call would have nobody to answer it.
    onAudioThread([this] { stopSink(); });
    m_thread.quit();
    m_thread.wait();
}

// Because the caller blocks until the job is done, jobs may capture its locals by reference.
// Calling this from the audio thread itself would deadlock.
void QtAudioOutput::onAudioThread(const std::function<void()> &job)
{
    QMetaObject::invokeMethod(m_worker, job, Qt::BlockingQueuedConnection);
}

void QtAudioOutput::stopSink()
{
    if (m_sink) {
        // stop() can change the sink's state at once; the flag keeps the stateChanged handler from
        // reporting this as a loss.
        m_quiet = true;
        m_sink->stop();
        m_quiet = false;
        delete m_sink;
        m_sink = nullptr;
    }
    // The source goes after the sink, which reads from it until stopped.
    delete m_source;
    m_source = nullptr;
    m_started = false;
    m_running = false;
    m_bufferMs = 0;
}

bool QtAudioOutput::sinkRuns() const
{
    return m_sink && (m_sink->state() == QAudio::ActiveState || m_sink->state() == QAudio::IdleState)
        && m_sink->error() == QAudio::NoError;
}

bool QtAudioOutput::start(int sampleRate, Render render)
{
    const QAudioDevice device = m_useDefault ? QMediaDevices::defaultAudioOutput() : m_device;
    bool ok = false;
    onAudioThread([&] {
        stopSink();
        m_rate = 0;
        if (device.isNull() || sampleRate <= 0)
            return;
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Float);
        m_sink = new QAudioSink(device, format);
        // At 16000 Hz this is 16000 × 4 / 1000 = 64 bytes, so 100 ms asks for 6400 bytes.
        const qsizetype bytesPerMs = qsizetype(sampleRate) * qsizetype(sizeof(float)) / 1000;
        m_sink->setBufferSize(bytesPerMs * kRequestedBufferMs);
        m_source = new RenderDevice(std::move(render));
        m_source->open(QIODevice::ReadOnly);
        // An underrun is a sink with nothing to play, not a lost one.
        connect(m_sink, &QAudioSink::stateChanged, m_worker, [this, sink = m_sink](QAudio::State state) {
            const QAudio::Error error = sink->error();
            if ((state == QAudio::StoppedState || state == QAudio::IdleState) && !m_quiet && error != QAudio::NoError
                && error != QAudio::UnderrunError)
                emit streamLost();
        });
        m_quiet = true;
        m_sink->start(m_source);
        m_quiet = false;
        // A sink that did not come up is removed at once, leaving rate and buffer at 0 and both
        // flags false.
        if (!sinkRuns()) {
            stopSink();
            return;
        }
        m_rate = sampleRate;
        // Uses the size the sink reports, not the one requested: 8192 bytes at 64 per millisecond
        // is 128 ms. Rates below 250 Hz round bytesPerMs down to 0, hence the guard.
        m_bufferMs = bytesPerMs > 0 ? int(m_sink->bufferSize() / bytesPerMs) : 0;
        m_started = true;
        m_running = true;
        ok = true;
    });
    return ok;
}

void QtAudioOutput::pause()
{
    if (!m_running)
        return;
    onAudioThread([this] {
        if (m_sink && sinkRuns())
            m_sink->suspend();
        // Only m_running drops; the sink and m_started stay, so resume() can carry on with the
        // same stream.
        m_running = false;
    });
}

bool QtAudioOutput::resume()
{
    bool ok = false;
    onAudioThread([&] {
        if (!m_sink)
            return;
        // A sink that is not suspended is left alone, and the result then just tells whether it
        // runs.
        if (m_sink->state() == QAudio::SuspendedState)
            m_sink->resume();
        ok = sinkRuns();
        m_running = ok;
    });
    return ok;
}

bool QtAudioOutput::isRunning() const { return m_running.load(); }

bool QtAudioOutput::isStarted() const { return m_started.load(); }

} // namespace quendal
