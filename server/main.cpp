// quendal-race-server: the race server on one port (ws:// or, with --cert and --key, wss://).
#include <cstdio>
#include <random>

#include <QCoreApplication>

#include "app/foundation/time/Clock.h"
#include "app/foundation/time/Scheduler.h"
#include "server/PointsStore.h"
#include "server/RaceServer.h"

using namespace quendal;
using namespace quendal::server;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quendal-race-server"));
    try {
        const ServerOptions options = ServerOptions::parse(QCoreApplication::arguments());
        // One instance keeps its points in SQLite; several share theirs (and their rooms) in Redis.
        std::unique_ptr<RedisLink> redis;
        if (options.redisPort != 0)
            redis = std::make_unique<RedisLink>(options.redisHost, options.redisPort);
        const std::unique_ptr<PointsStore> points
            = redis ? openRedisPointsStore(*redis) : openSqlitePointsStore(options.database);
        TimerScheduler scheduler;
        std::random_device seed;
        std::mt19937 random(seed());
        RaceServer server(options, *points, Clock::system(), scheduler, [&random] { return quint32(random()); },
                          options.limits);
        if (redis)
            server.joinCluster(*redis);
        server.start();
        const QString scheme = options.certPath.isEmpty() ? QStringLiteral("ws") : QStringLiteral("wss");
        // Tests and scripts read the port from this line (--listen host:0 picks a free one).
        std::printf("listening on %s://%s:%u/rennen/ws\n", qPrintable(scheme),
                    qPrintable(options.address.toString()), unsigned(server.port()));
        std::fflush(stdout);
        return QCoreApplication::exec();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "quendal-race-server: %s\n", e.what());
        return 1;
    }
}
