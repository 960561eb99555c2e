#pragma once
// The address a client is counted under (connections per address, failed joins): an IPv4 address
// as it is, an IPv6 address by its /64, which one subscriber usually holds whole.
#include <QHostAddress>
#include <QString>

namespace quendal::server {

QString addressKey(const QHostAddress &address);

} // namespace quendal::server
