/*
 * Turns the change signals of Qt's network information into path reports. Each signal leads to a
 * fresh reading of the whole path, so successive reports may be equal, and start() sends the first
 * one before it returns.
 */
#include "app/package/NetworkMonitorQt.h"

#include <QNetworkInformation>

namespace quendal {

bool QtNetworkPathSource::start()
{
    // instance() is null until a backend has been loaded, so an already loaded one is reused.
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        return false;
    QNetworkInformation *info = QNetworkInformation::instance();
    if (!info)
        return false;
    const auto report = [this] { emit pathChanged(current()); };
    connect(info, &QNetworkInformation::reachabilityChanged, this, report);
    connect(info, &QNetworkInformation::isMeteredChanged, this, report);
    connect(info, &QNetworkInformation::transportMediumChanged, this, report);
    report();
    return true;
}

NetworkPath QtNetworkPathSource::current()
{
    const QNetworkInformation *info = QNetworkInformation::instance();
    // The default path is satisfied and not expensive, which classifies as wifi.
    if (!info)
        return {};
    NetworkPath path;
    // An unknown reachability is not treated as offline: nothing would ever start.
    path.satisfied = info->reachability() != QNetworkInformation::Reachability::Disconnected;
    path.expensive = info->isMetered() || info->transportMedium() == QNetworkInformation::TransportMedium::Cellular;
    return path;
}

} // namespace quendal
