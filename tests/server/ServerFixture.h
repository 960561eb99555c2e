#pragma once
// A race server in the test's process on a free loopback port, on the real clock moved on by the
// test where it needs (skip()), with its points in an SQLite file of a temporary folder (kept
// across restart()).
#include <atomic>
#include <chrono>
#include <memory>
#include <random>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/foundation/time/Clock.h"
#include "app/foundation/time/Scheduler.h"
#include "server/PointsStore.h"
#include "server/RaceServer.h"

namespace quendal::server::testing {

// The real clock plus a shift the test adds to: an order by time need not wait for the time to pass.
class SkippingClock final : public Clock {
public:
    Instant now() const override { return Clock::system().now().plusSeconds(std::chrono::duration<double>(shift()).count()); }
    std::chrono::nanoseconds monotonic() const override { return Clock::system().monotonic() + shift(); }
    QTimeZone timeZone() const override { return Clock::system().timeZone(); }

    void skip(std::chrono::milliseconds by) { m_shift += by.count(); }

private:
    std::chrono::milliseconds shift() const { return std::chrono::milliseconds(m_shift.load()); }

    std::atomic<qint64> m_shift{0};
};

class ServerFixture : public ::testing::Test {
protected:
    // The test clients answer at once: the bound on how fast a person answers is off here.
    ServerFixture()
    {
        options.timing.fastestStation = {};
        options.timing.leadIn = {};
    }

    void startServer()
    {
        options.address = QHostAddress::LocalHost;
        options.port = 0;
        options.database = dir.filePath(QStringLiteral("points.sqlite"));
        points = openSqlitePointsStore(options.database);
        server = std::make_unique<RaceServer>(options, *points, clock, scheduler,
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
    SkippingClock clock;
    TimerScheduler scheduler;
    ServerOptions options;
    ServerLimits limits;
    std::mt19937 random{11};
    std::unique_ptr<PointsStore> points;
    std::unique_ptr<RaceServer> server;
    quint16 port = 0;
};

} // namespace quendal::server::testing
