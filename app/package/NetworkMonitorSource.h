#pragma once
// Where the network monitor's reports come from: the platform's view of the current network
// path, reduced to the three facts the monitor classifies. The real source watches Qt's network
// information (NetworkMonitorQt.h); tests use FakeNetworkPathSource.
#include <QMetaType>
#include <QObject>

namespace quendal {

// One report of the current network path.
struct NetworkPath {
    // A usable route exists.
    bool satisfied = true;
    // Data costs money (a metered or mobile network).
    bool expensive = false;
    // Data is limited on purpose (a saver mode).
    bool constrained = false;

    friend bool operator==(const NetworkPath &, const NetworkPath &) = default;
};

class NetworkPathSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Starts watching and reports the current path soon after; false when the platform has
    // nothing to watch with (no report will ever come).
    virtual bool start() = 0;

signals:
    // Every path the platform reports, the first one included; may repeat a path. Any thread.
    void pathChanged(quendal::NetworkPath path);
};

} // namespace quendal

Q_DECLARE_METATYPE(quendal::NetworkPath)
