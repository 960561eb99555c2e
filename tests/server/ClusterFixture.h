#pragma once
// A Redis of the test's own and race server programs sharing it, each on a free loopback port,
// stopped by their pids. Skips when redis-server is not installed.
#include <memory>
#include <vector>

#include <QJsonArray>
#include <gtest/gtest.h>

#include "server/TestClient.h"
#include "support/RaceServerProcess.h"
#include "support/RedisServerProcess.h"

namespace quendal::server::testing {

class ClusterFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!quendal::testing::RedisServerProcess::isInstalled())
            GTEST_SKIP() << "redis-server is not installed: the tests of several instances need it";
        ASSERT_TRUE(redis.start());
    }

    // Starts n instances on the Redis, with further arguments.
    void startInstances(int n, const QStringList &arguments = {})
    {
        for (int i = 0; i < n; ++i) {
            auto instance = std::make_unique<quendal::testing::RaceServerProcess>();
            ASSERT_TRUE(instance->start(QStringList{QStringLiteral("--redis"), redis.address()} + arguments));
            instances.push_back(std::move(instance));
        }
    }

    quint16 port(int instance) const { return instances.at(std::size_t(instance))->port(); }

    quendal::testing::RedisServerProcess redis;
    std::vector<std::unique_ptr<quendal::testing::RaceServerProcess>> instances;
};

// The racer of a "room" or "results" message by id.
inline QJsonObject playerOf(const QJsonObject &message, const QString &id)
{
    for (const QJsonValue &p : message.value(QLatin1String("players")).toArray())
        if (p.toObject().value(QLatin1String("id")).toString() == id)
            return p.toObject();
    return {};
}

} // namespace quendal::server::testing
