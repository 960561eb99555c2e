#include "app/package/NetworkMonitor.h"

#include "app/foundation/log/Log.h"

namespace quendal {

QString NetworkMonitor::rawValue(Kind kind) { return QString::fromLatin1(enumText(kind)); }

std::optional<NetworkMonitor::Kind> NetworkMonitor::fromRaw(const QString &raw)
{
    return enumFromRaw<Kind>(raw.toStdString());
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
