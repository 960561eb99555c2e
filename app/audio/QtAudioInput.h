#pragma once
// The real microphone: Qt Multimedia's QAudioSource on the default input device, running on a
// capture thread of its own (the "audio thread" the tap runs on). There is no session and no
// permission prompt on this platform: the session calls do nothing and recording counts as
// granted unless the permission source handed in says otherwise. A change of the input
// devices, or a device that fails while capturing, is reported as a configuration change; the
// failure (a device gone, the sound server ended) is also reported as a lost capture.
// Qt 6.4's PulseAudio backend updates its device list but never signals it, so while capturing
// the list is also compared every half second.
#include <memory>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QMutex>

#include "app/audio/AudioInput.h"
#include "app/foundation/time/Scheduler.h"

class QMediaDevices;
class QThread;

namespace quendal {

class QtAudioInput final : public AudioInput {
    Q_OBJECT
public:
    // Buffer size asked of the device, in frames.
    static constexpr int kBufferFrames = 2048;
    static constexpr Scheduler::Duration kDeviceCheckInterval{500};

    // A null permission source means the desktop's (always granted); a null scheduler the application's.
    explicit QtAudioInput(std::shared_ptr<const RecordPermissionSource> permission = nullptr,
                          Scheduler *scheduler = nullptr, QObject *parent = nullptr);
    ~QtAudioInput() override;

    RecordPermission recordPermission() const override;
    void requestRecordPermission(std::function<void(bool)> answer) override;
    void configureSession() override {}
    void activateSession() override {}
    void deactivateSession() override {}
    QAudioFormat inputFormat() override;
    void installTap(Tap tap) override;
    void startCapture() override;
    void stopCapture() override;

private:
    class Capture;
    void deliver(const QAudioBuffer &buffer);
    // The input devices and the default one, as ids; a change means a configuration change.
    static QList<QByteArray> deviceSnapshot();
    void checkDevices();

    std::shared_ptr<const RecordPermissionSource> m_permission;
    Scheduler &m_scheduler;
    ScheduledJob m_deviceCheck;
    QList<QByteArray> m_knownDevices;
    QMediaDevices *m_devices = nullptr;
    QThread *m_thread = nullptr;
    Capture *m_capture = nullptr; // lives on m_thread
    QAudioDevice m_device;
    QAudioFormat m_format;
    QMutex m_tapMutex;
    Tap m_tap;
};

} // namespace quendal
