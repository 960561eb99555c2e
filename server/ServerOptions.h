#pragma once
// The command line of quendal-race-server.
#include <stdexcept>

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include "server/ServerTiming.h"

namespace quendal::server {

class OptionsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ServerOptions {
    QHostAddress address = QHostAddress::LocalHost;
    quint16 port = 8787;
    QString certPath; // TLS when both are given
    QString keyPath;
    QString database = QStringLiteral("race-points.sqlite");
    // Several instances share rooms, matchmaking and points in the Redis here; port 0: none.
    QString redisHost;
    quint16 redisPort = 0;
    ServerTiming timing;
    ServerLimits limits;
    // Browser origins let in (empty: any); the app sends none.
    QStringList origins;

    // Reads the arguments (the program name first); throws OptionsError with a message for the
    // user on anything it cannot use.
    static ServerOptions parse(const QStringList &arguments);
    static QString usage();
};

} // namespace quendal::server
