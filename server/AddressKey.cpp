/*
 * Builds the text key, trying IPv4 before IPv6.
 */
#include "server/AddressKey.h"

namespace quendal::server {

QString addressKey(const QHostAddress &address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4)
        return QHostAddress(v4).toString();
    Q_IPV6ADDR v6 = address.toIPv6Address();
    // Clears the low 64 bits: 2001:db8::1 ends as 2001:db8::/64.
    for (int i = 8; i < 16; ++i)
        v6[i] = 0;
    return QHostAddress(v6).toString() + QStringLiteral("/64");
}

} // namespace quendal::server
