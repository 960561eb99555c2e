/*
 * Reduces network path reports to one of three kinds and announces changes of that kind. A report
 * is classified in the thread that emits it, then queued to the monitor's own thread, where
 * apply() compares it with m_kind. Repeated reports of the same kind end there.
 */
#include "app/package/NetworkMonitor.h"

#include "app/foundation/log/Log.h"
#include "app/package/NetworkMonitorQt.h"

namespace quendal {

QString NetworkMonitor::rawValue(Kind kind)
{
    switch (kind) {
    case Kind::offline:
        return QStringLiteral("offline");
    case Kind::wifi:
        return QStringLiteral("wifi");
    case Kind::cellular:
        return QStringLiteral("cellular");
    }
    return {};
}

std::optional<NetworkMonitor::Kind> NetworkMonitor::fromRaw(const QString &raw)
{
    // Searching through rawValue() keeps both directions in step. The match is exact, so "WiFi"
    // gives nullopt.
    for (const Kind kind : {Kind::offline, Kind::wifi, Kind::cellular})
        if (rawValue(kind) == raw)
            return kind;
    return std::nullopt;
}

NetworkMonitor::Kind NetworkMonitor::classify(const NetworkPath &path)
{
    if (!path.satisfied)
        return Kind::offline;
    return path.expensive || path.constrained ? Kind::cellular : Kind::wifi;
}

NetworkMonitor &NetworkMonitor::shared()
{
    // Lives as long as the process.
    static NetworkMonitor *const monitor = new NetworkMonitor(std::make_unique<QtNetworkPathSource>());
    return *monitor;
}

NetworkMonitor::NetworkMonitor(QObject *parent) : QObject(parent) {}

NetworkMonitor::NetworkMonitor(std::unique_ptr<NetworkPathSource> source, QObject *parent) : QObject(parent)
{
    NetworkPathSource *watched = source.release();
    // The QObject parent now deletes the source, which is why the unique_ptr had to let go of it.
    watched->setParent(this);
    // Reports may come from another thread: each becomes a task of its own here.
    connect(watched, &NetworkPathSource::pathChanged, this, [this](const NetworkPath &path) {
        const Kind kind = classify(path);
        // Queued even within one thread, so a report sent during start() is applied only once the
        // event loop runs, after the constructor has returned.
        QMetaObject::invokeMethod(this, [this, kind] { apply(kind); }, Qt::QueuedConnection);
    }, Qt::DirectConnection);
    // Started after the connection is made, or a first report sent inside start() would be lost.
    if (!watched->start())
        Log::line(QStringLiteral("network: no network information on this system, counting as wifi"));
}

void NetworkMonitor::apply(Kind kind)
{
    if (kind == m_kind)
        return;
    Log::line(QStringLiteral("network: ") + rawValue(m_kind) + QStringLiteral(" → ") + rawValue(kind));
    // Set before the signal, so that a listener asking kind() gets the new value.
    m_kind = kind;
    emit kindChanged(kind);
    if (onChange)
        onChange(kind);
}

} // namespace quendal
