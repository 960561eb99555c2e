#pragma once
// A race server in the test's process on a free loopback port, on the real clock, with its
// points in an SQLite file of a temporary folder (kept across restart()).
#include <memory>
#include <random>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/foundation/time/Clock.h"
#include "app/foundation/time/Scheduler.h"
#include "server/PointsStore.h"
#include "server/RaceServer.h"

namespace quendal::server::testing {

class ServerFixture : public ::testing::Test {
protected:
    void startServer()
    {
        options.address = QHostAddress::LocalHost;
        options.port = 0;
        options.database = dir.filePath(QStringLiteral("points.sqlite"));
        points = openSqlitePointsStore(options.database);
        server = std::make_unique<RaceServer>(options, *points, Clock::system(), scheduler,
                                              [this] { return quint32(random()); }, limits);
        server->start();
        port = server->port();
    }

    void stopServer()
    {
        server.reset();
        points.reset();
    }

    void TearDown() override { stopServer(); }

    QTemporaryDir dir;
    TimerScheduler scheduler;
    ServerOptions options;
    ServerLimits limits;
    std::mt19937 random{11};
    std::unique_ptr<PointsStore> points;
    std::unique_ptr<RaceServer> server;
    quint16 port = 0;
};

} // namespace quendal::server::testing
