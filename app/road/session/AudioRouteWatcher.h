#pragma once
// The platform's audio route changes as the road reads them: a device that came (reason 1) or
// went (reason 2), from the system's lists of audio inputs and outputs. A list that changes
// without changing its size (another default) reports nothing. UI thread.
#include <QObject>

class QMediaDevices;

namespace quendal {

class AudioRouteWatcher : public QObject {
    Q_OBJECT

public:
    explicit AudioRouteWatcher(QObject *parent = nullptr);

    static constexpr unsigned kDeviceAdded = 1;
    static constexpr unsigned kDeviceRemoved = 2;

signals:
    void routeChanged(unsigned reason);

private:
    void devicesChanged();
    qsizetype deviceCount() const;

    QMediaDevices *m_devices;
    qsizetype m_count = 0;
};

} // namespace quendal
