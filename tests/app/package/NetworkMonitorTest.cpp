// The network monitor: how a path is classified, and that only real changes reach the log,
// the signal and the change callback, in the order they were reported.
#include <memory>
#include <vector>

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "PackageTestSupport.h"
#include "app/package/NetworkMonitor.h"
#include "support/FakeNetworkPathSource.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using namespace quendal::testing;
using Kind = NetworkMonitor::Kind;

namespace {

struct PathCase {
    NetworkPath path;
    Kind kind;
};

// The monitor owns its source, so a test reaches the source through the raw pointer only while the
// monitor it built is alive.
class NetworkMonitorTest : public ::testing::Test {
protected:
    // A monitor over a fake source; the source stays reachable through `source`.
    std::unique_ptr<NetworkMonitor> watch(bool available = true)
    {
        // The address is taken before the move, because the move into the monitor leaves `fake`
        // null. A second call to watch() would redirect `source` to the newer fake.
        auto fake = std::make_unique<FakeNetworkPathSource>(available);
        source = fake.get();
        return std::make_unique<NetworkMonitor>(std::move(fake));
    }

    // Keeps the lines that contain "network: ", so exact comparisons are not upset by what other
    // parts of the app write to the same log.
    QStringList networkLines() const { return env.logLines().filter(QStringLiteral("network: ")); }

    TempAppEnvironment env;
    FakeNetworkPathSource *source = nullptr;
};

} // namespace

TEST(NetworkMonitorClassify, APathIsOfflineWifiOrCellularByItsFlagsAlone)
{
    // The flags are ranked: a path that is not satisfied is offline, then either cost flag makes
    // it cellular, and wifi is what remains. So {true, false, true} is cellular although it is not
    // expensive.
    const std::vector<PathCase> cases{
        {{true, false, false}, Kind::wifi},
        {{true, true, false}, Kind::cellular},   // expensive, whatever its interface
        {{true, false, true}, Kind::cellular},   // a constrained wifi counts as cellular
        {{true, true, true}, Kind::cellular},
        {{false, false, false}, Kind::offline},
        {{false, true, true}, Kind::offline},    // no route, whatever else it says
    };
    for (const PathCase &c : cases)
        EXPECT_EQ(NetworkMonitor::classify(c.path), c.kind)
            << c.path.satisfied << c.path.expensive << c.path.constrained;
}

TEST(NetworkMonitorKind, RawTextsAreTheCaseNamesAndNothingElse)
{
    // The round trip covers the three kinds, so a kind whose text fromRaw() does not know fails
    // here.
    for (const Kind kind : {Kind::offline, Kind::wifi, Kind::cellular})
        EXPECT_EQ(NetworkMonitor::fromRaw(NetworkMonitor::rawValue(kind)), kind);
    EXPECT_EQ(NetworkMonitor::rawValue(Kind::cellular), "cellular");
    // The match is case-sensitive, and a null string yields no kind rather than a default one.
    EXPECT_FALSE(NetworkMonitor::fromRaw(QStringLiteral("Wifi")));
    EXPECT_FALSE(NetworkMonitor::fromRaw(QString()));
}

TEST_F(NetworkMonitorTest, ReportsAreAppliedLaterAndRepeatsAreDroppedOnce)
{
    auto monitor = watch();
    EXPECT_TRUE(source->started);
    std::vector<Kind> calls;
    monitor->onChange = [&](Kind kind) { calls.push_back(kind); };
    QSignalSpy changed(monitor.get(), &NetworkMonitor::kindChanged);

    source->report(meteredPath());
    EXPECT_EQ(monitor->kind(), Kind::wifi); // not before the user-interface thread runs it
    // Five reports hold three changes: starting from wifi, the first metered path gives cellular,
    // its repeat nothing, the first lost path offline, its repeat nothing, and the last report
    // wifi.
    source->report(meteredPath());
    source->report(noPath());
    source->report(noPath());
    source->report(wifiPath());
    ASSERT_TRUE(waitUntil([&] { return calls.size() == 3; }));
    // The wait ends as soon as the third call arrives. The extra spin gives a surplus fourth call
    // time to show up before the counts are compared.
    spin(50);

    EXPECT_EQ(calls, (std::vector<Kind>{Kind::cellular, Kind::offline, Kind::wifi}));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(networkLines(), (QStringList{"network: wifi → cellular", "network: cellular → offline",
                                           "network: offline → wifi"}));
}

TEST_F(NetworkMonitorTest, AFirstReportOfNoNetworkIsAChangeFromWifi)
{
    auto monitor = watch();
    // The kind is wifi before any report has come, so the first report is compared with that and
    // not taken as a silent starting value.
    source->report(noPath());
    ASSERT_TRUE(waitUntil([&] { return monitor->kind() == Kind::offline; }));
    EXPECT_EQ(networkLines(), (QStringList{"network: wifi → offline"}));
}

TEST_F(NetworkMonitorTest, WithoutACallbackAChangeIsStillLoggedAndSignalled)
{
    auto monitor = watch();
    QSignalSpy changed(monitor.get(), &NetworkMonitor::kindChanged);
    // apply() takes effect before it returns, unlike a report from the source, so the checks below
    // need no wait. The callback is left empty here and must not be called.
    monitor->apply(Kind::cellular);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(monitor->isMetered());
    EXPECT_EQ(networkLines().size(), 1);
}

TEST_F(NetworkMonitorTest, ALaterCallbackReplacesTheEarlierOne)
{
    auto monitor = watch();
    int first = 0;
    int second = 0;
    monitor->onChange = [&](Kind) { ++first; };
    // The callback is a single slot: assigning it drops the previous function instead of adding a
    // listener.
    monitor->onChange = [&](Kind) { ++second; };
    monitor->apply(Kind::offline);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(NetworkMonitorTest, WithoutABackendTheKindStaysWifiAndOneLineSaysSo)
{
    auto monitor = watch(false);
    EXPECT_EQ(monitor->kind(), Kind::wifi);
    // Lets queued work run, so that a late change of kind would be caught by the second check.
    spin(30);
    EXPECT_EQ(monitor->kind(), Kind::wifi);
    const QStringList lines = networkLines();
    // Stops the test on an empty list, since first() needs at least one element.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains(QStringLiteral("counting as wifi")));
}
