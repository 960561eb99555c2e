// The package status the learner sees, for every model store state, network kind and cellular
// choice.
#include <vector>

#include <gtest/gtest.h>

#include "app/package/ReadinessPackageStatus.h"
#include "tests/support/QtPrinters.h"

using namespace quendal;
using Status = ReadinessPackageStatus;
using State = ModelStoreState;
using Kind = NetworkMonitor::Kind;

namespace {

// One row of the table: the four inputs of derive and the status they must give.
struct StatusCase {
    State state;
    bool filesPresent;
    bool allowsCellular;
    Kind network;
    Status expected;
};

} // namespace

TEST(ReadinessPackageStatus, EveryStoreStateFoldsWithTheNetworkAndTheCellularChoice)
{
    // Waiting for Wi-Fi needs a cellular network without the learner's permission, and carries
    // what is left: 1000 - 300 = 700. Without a network, a missing package and failures of the
    // connection turn into offline, while server and damage failures keep their own message. A
    // running check counts as ready if the files are present and as unknown if not.
    const std::vector<StatusCase> cases{
        {State::needsDownload(5000), false, false, Kind::offline, Status::offline()},
        {State::needsDownload(5000), false, false, Kind::wifi, Status::missing(5000)},
        {State::needsDownload(5000), false, true, Kind::cellular, Status::missing(5000)},
        {State::downloading(300, 1000), false, false, Kind::cellular, Status::waitingForWiFi(700)},
        {State::downloading(300, 1000), false, true, Kind::cellular, Status::downloading(300, 1000)},
        {State::downloading(300, 1000), false, false, Kind::wifi, Status::downloading(300, 1000)},
        {State::downloading(300, 1000), false, false, Kind::offline, Status::downloading(300, 1000)},
        // More received than the total: nothing left, never a negative remainder.
        {State::downloading(1000, 900), false, false, Kind::cellular, Status::waitingForWiFi(0)},
        {State::failed(PackageProblem::interrupted(), true), false, false, Kind::offline, Status::offline()},
        {State::failed(PackageProblem::offline(), true), false, false, Kind::offline, Status::offline()},
        {State::failed(PackageProblem::offline(), true), false, false, Kind::wifi,
         Status::failed(PackageProblem::offline(), true)},
        // A host out of reach on a working network is no offline device; with no network it is.
        {State::failed(PackageProblem::unreachable(), true), false, false, Kind::wifi,
         Status::failed(PackageProblem::unreachable(), true)},
        {State::failed(PackageProblem::unreachable(), true), false, false, Kind::offline, Status::offline()},
        {State::failed(PackageProblem::server(503), true), false, false, Kind::offline,
         Status::failed(PackageProblem::server(503), true)},
        {State::failed(PackageProblem::damaged(), true), false, false, Kind::offline,
         Status::failed(PackageProblem::damaged(), true)},
        {State::checking(), true, false, Kind::offline, Status::ready()},
        {State::checking(), false, false, Kind::wifi, Status::unknown()},
        {State::compiling(), true, false, Kind::cellular, Status::preparing()},
        {State::ready(), true, false, Kind::offline, Status::ready()},
    };
    // Comparing the texts covers the case together with its values, since a text reads like
    // "missing(bytes: 12)", and a mismatch prints in readable form. The added output names the row
    // that failed.
    for (const StatusCase &c : cases)
        EXPECT_EQ(Status::derive(c.state, c.filesPresent, c.allowsCellular, c.network).text(), c.expected.text())
            << c.state.text().toStdString() << " on " << NetworkMonitor::rawValue(c.network).toStdString()
            << (c.allowsCellular ? " with" : " without") << " cellular";
}

TEST(ReadinessPackageStatus, CaseNamesNameThePackageViews)
{
    // The case name leaves out the values, so the views can use it as part of an object name
    // whatever the byte count or error code.
    EXPECT_EQ(Status::waitingForWiFi(5).caseName(), "waitingForWiFi");
    EXPECT_EQ(Status::failed(PackageProblem::server(404), true).caseName(), "failed");
    EXPECT_EQ(Status::failed(PackageProblem::server(404), true).text(), "failed(server(404), canRetry: true)");
    EXPECT_EQ(Status::missing(12).text(), "missing(bytes: 12)");
    // Equality includes the values: the same case with another byte count is a different status.
    EXPECT_NE(Status::missing(12), Status::missing(13));
}
