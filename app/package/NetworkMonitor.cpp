#include "app/package/NetworkMonitor.h"

#include "app/foundation/log/Log.h"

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
    for (const Kind kind : {Kind::offline, Kind::wifi, Kind::cellular})
        if (rawValue(kind) == raw)
            return kind;
    return std::nullopt;
}

NetworkMonitor &NetworkMonitor::shared()
{
    static NetworkMonitor *const monitor = new NetworkMonitor(); // lives as long as the process
    return *monitor;
}

NetworkMonitor::NetworkMonitor(QObject *parent) : QObject(parent) {}

void NetworkMonitor::apply(Kind kind)
{
    if (kind == m_kind)
        return;
    Log::line(QStringLiteral("network: ") + rawValue(m_kind) + QStringLiteral(" → ") + rawValue(kind));
    m_kind = kind;
    emit kindChanged(kind);
    if (onChange)
        onChange(kind);
}

} // namespace quendal
