/*
 * Captures from the default microphone on a thread of its own and hands whole frames to an
 * installed tap. inputFormat() comes first: it creates the thread and picks the device and format
 * that startCapture() then uses. The owner reaches the QAudioSource through blocking calls to the
 * capture thread, while buffers come back through deliver() on that thread. Changes of device are
 * noticed by a Qt signal, by a repeated check while capturing, and by a running source that stops
 * with an error.
 */
#include "app/audio/QtAudioInput.h"

#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>
#include <QMutexLocker>
#include <QThread>

#include "app/foundation/time/AppTime.h"

namespace quendal {

namespace {

// The end of the pull: QAudioSource writes what it captured here; whole frames go to the sink.
class TapDevice final : public QIODevice {
public:
    TapDevice(const QAudioFormat &format, std::function<void(const QAudioBuffer &)> sink)
        : m_format(format), m_sink(std::move(sink))
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        m_pending.append(data, length);
        const qint64 frameBytes = m_format.bytesPerFrame();
        // With 4-byte frames, 10 pending bytes send 8 on and leave 2 for the next write; a format
        // without a frame size sends nothing.
        const qint64 whole = frameBytes > 0 ? m_pending.size() / frameBytes * frameBytes : 0;
        if (whole > 0) {
            m_sink(QAudioBuffer(m_pending.left(whole), m_format));
            m_pending.remove(0, whole);
        }
        return length;
    }

private:
    QAudioFormat m_format;
    std::function<void(const QAudioBuffer &)> m_sink;
    QByteArray m_pending;
};

} // namespace

// Owns the QAudioSource; lives on the capture thread, every call runs there.
class QtAudioInput::Capture final : public QObject {
public:
    explicit Capture(QtAudioInput &owner) : m_owner(owner) {}
    ~Capture() override { stop(); }

    QAudio::Error start(const QAudioDevice &device, const QAudioFormat &format)
    {
        stop();
        m_source = std::make_unique<QAudioSource>(device, format);
        m_source->setBufferSize(kBufferFrames * format.bytesPerFrame());
        m_tap = std::make_unique<TapDevice>(format, [this](const QAudioBuffer &buffer) { m_owner.deliver(buffer); });
        QObject::connect(m_source.get(), &QAudioSource::stateChanged, this, [this](QAudio::State state) {
            // A device that goes away mid-take: the owner restarts on the device there is now.
            if (state == QAudio::StoppedState && !m_stopping && m_source && m_source->error() != QAudio::NoError) {
                // A start that fails is thrown to the caller; only a running capture is lost. Told
                // first, so that a road paused by it does not restart its recorder.
                if (!m_starting)
                    emit m_owner.captureLost();
                emit m_owner.configurationChanged();
            }
        });
        m_starting = true;
        m_source->start(m_tap.get());
        m_starting = false;
        // Read before stop(), which destroys the source.
        const QAudio::Error error = m_source->error();
        if (error != QAudio::NoError)
            stop();
        return error;
    }

    void stop()
    {
        if (!m_source)
            return;
        // Stopping the source can itself report StoppedState; the flag keeps that from passing for
        // a lost device.
        m_stopping = true;
        m_source->stop();
        // The source writes into the tap, so it goes first.
        m_source.reset();
        m_tap.reset();
        m_stopping = false;
    }

private:
    QtAudioInput &m_owner;
    std::unique_ptr<QAudioSource> m_source;
    std::unique_ptr<TapDevice> m_tap;
    bool m_stopping = false;
    bool m_starting = false;
};

QtAudioInput::QtAudioInput(std::shared_ptr<const RecordPermissionSource> permission, Scheduler *scheduler,
                           QObject *parent)
    : AudioInput(parent), m_permission(permission ? std::move(permission) : std::make_shared<DesktopRecordPermission>()),
      m_scheduler(scheduler ? *scheduler : AppTime::scheduler())
{
}

QtAudioInput::~QtAudioInput()
{
    if (!m_thread)
        return;
    // The capture is deleted on its own thread, where its source was made, and the call waits for
    // that, since the capture refers to this object. Only then may the thread's event loop end.
    QMetaObject::invokeMethod(m_capture, [capture = m_capture] { delete capture; }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

RecordPermission QtAudioInput::recordPermission() const { return m_permission->permission(); }

// Calls answer before returning, so it must not be empty.
void QtAudioInput::requestRecordPermission(std::function<void(bool)> answer)
{
    // No prompt to show: the answer is what the permission source says now.
    answer(m_permission->permission() != RecordPermission::denied);
}

QAudioFormat QtAudioInput::inputFormat()
{
    // Made on first use, so constructing the object starts no thread and asks for no devices.
    if (!m_thread) {
        m_devices = new QMediaDevices(this);
        connect(m_devices, &QMediaDevices::audioInputsChanged, this, &AudioInput::configurationChanged);
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("quendal.audio.input"));
        m_capture = new Capture(*this);
        m_capture->moveToThread(m_thread);
        m_thread->start();
    }
    m_knownDevices = deviceSnapshot();
    m_device = QMediaDevices::defaultAudioInput();
    m_format = m_device.isNull() ? QAudioFormat() : m_device.preferredFormat();
    return m_format;
}

void QtAudioInput::installTap(Tap tap)
{
    // Waits for a running tap call to end, so the old tap is not used after this returns.
    QMutexLocker lock(&m_tapMutex);
    m_tap = std::move(tap);
}

void QtAudioInput::deliver(const QAudioBuffer &buffer)
{
    QMutexLocker lock(&m_tapMutex);
    if (m_tap)
        m_tap(buffer);
}

void QtAudioInput::startCapture()
{
    if (!m_thread || m_device.isNull())
        throw AudioInputError(QStringLiteral("QAudio"), QAudio::OpenError);
    QAudio::Error error = QAudio::NoError;
    // The caller waits here, so error can be captured by reference, and m_device and m_format do
    // not change while the other thread reads them.
    QMetaObject::invokeMethod(
        m_capture, [&] { error = m_capture->start(m_device, m_format); }, Qt::BlockingQueuedConnection);
    if (error != QAudio::NoError)
        throw AudioInputError(QStringLiteral("QAudio"), error);
    m_deviceCheck = m_scheduler.every(kDeviceCheckInterval, [this] { checkDevices(); });
}

QList<QByteArray> QtAudioInput::deviceSnapshot()
{
    // The default comes first, so a change of default alone shows: with inputs A and B, A A B
    // becomes B A B.
    QList<QByteArray> ids{QMediaDevices::defaultAudioInput().id()};
    for (const QAudioDevice &device : QMediaDevices::audioInputs())
        ids.append(device.id());
    return ids;
}

void QtAudioInput::checkDevices()
{
    QList<QByteArray> now = deviceSnapshot();
    if (now == m_knownDevices)
        return;
    // Stored before the signal, so a handler calling inputFormat() can store a newer list without
    // its being overwritten.
    m_knownDevices = std::move(now);
    emit configurationChanged();
}

void QtAudioInput::stopCapture()
{
    m_deviceCheck.cancel();
    if (!m_thread)
        return;
    QMetaObject::invokeMethod(m_capture, [this] { m_capture->stop(); }, Qt::BlockingQueuedConnection);
}

} // namespace quendal
