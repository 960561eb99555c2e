/*
 * Compares the total of audio inputs and outputs with the last known total at each change signal,
 * and reports growth or shrinkage.
 */
#include "app/road/session/AudioRouteWatcher.h"

#include <utility>

#include <QAudioDevice>
#include <QMediaDevices>

namespace quendal {

AudioRouteWatcher::AudioRouteWatcher(QObject *parent) : QObject(parent), m_devices(new QMediaDevices(this))
{
    // The starting total is taken first, so devices already present do not count as added.
    m_count = deviceCount();
    connect(m_devices, &QMediaDevices::audioInputsChanged, this, &AudioRouteWatcher::devicesChanged);
    connect(m_devices, &QMediaDevices::audioOutputsChanged, this, &AudioRouteWatcher::devicesChanged);
}

qsizetype AudioRouteWatcher::deviceCount() const
{
    return QMediaDevices::audioInputs().size() + QMediaDevices::audioOutputs().size();
}

void AudioRouteWatcher::devicesChanged()
{
    const qsizetype count = deviceCount();
    // Stored before emitting, so a slot finds the total already updated.
    const qsizetype before = std::exchange(m_count, count);
    if (count > before)
        emit routeChanged(kDeviceAdded);
    else if (count < before)
        emit routeChanged(kDeviceRemoved);
}

} // namespace quendal
