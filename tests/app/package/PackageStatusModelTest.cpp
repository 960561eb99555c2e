// The status view's model over a real store: it follows the store, the network and the silent
// update, and "Check now" forces an update check only while the store is ready.
#include <memory>
#include <string>
#include <vector>

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "ModelStoreTestSupport.h"
#include "app/package/Readiness.h"
#include "app/package/views/PackageStatusModel.h"
#include "support/FakeTranscriber.h"
#include "support/QtPrinters.h"

using namespace quendal;
using namespace quendal::testing;
using State = ModelStore::State;
using Kind = NetworkMonitor::Kind;

namespace {

class PackageStatusModelTest : public ModelStoreFixture {
protected:
    FakeTranscriber speech;
};

} // namespace

TEST_F(PackageStatusModelTest, FollowsTheStoreTheNetworkAndTheSilentUpdate)
{
    auto store = makeStore();
    Readiness readiness(*store, network, speech, LearnLanguage::de);
    PackageStatusModel row;
    EXPECT_FALSE(row.drawn()); // no readiness yet
    row.setReadiness(&readiness);
    QSignalSpy changed(&row, &PackageStatusModel::changed);

    store->setState(State::downloading(300'000, 1'000'000));
    EXPECT_EQ(row.identifier(), "package.downloading");
    network.apply(Kind::offline);
    EXPECT_EQ(row.note(), "No connection – the download continues as soon as you are online.");
    store->setState(State::ready());
    store->setInstalledVersion(2);
    EXPECT_EQ(row.text(), "Version 2 · ready, works offline");
    store->setSilentError(PackageProblem::server(503));
    EXPECT_EQ(row.text(), "Update failed: The download server is not answering (error 503). Try again later.");
    EXPECT_GE(changed.count(), 5);

    row.setStyle("banner");
    EXPECT_FALSE(row.drawn());
    row.setStyle("sideways");
    EXPECT_FALSE(row.drawn());
}

TEST_F(PackageStatusModelTest, CheckNowRunsAnUpdateOnlyWhileTheStoreIsReadyAndIgnoresTheHour)
{
    auto store = makeStore();
    Readiness readiness(*store, network, speech, LearnLanguage::de);
    PackageStatusModel row;
    row.setReadiness(&readiness);

    // An installed package shows ready while its check still runs; the tap then does nothing.
    store->setFilesPresent(true);
    ASSERT_TRUE(store->state().is(State::Case::checking));
    EXPECT_TRUE(row.showsCheckNow());
    bool done = false;
    row.checkNow([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(calls.empty());

    store->setState(State::ready());
    row.checkNow({});
    row.checkNow({}); // within the hour: forced all the same
    EXPECT_EQ(calls, (std::vector<std::string>{"runSilentUpdate", "runSilentUpdate"}));
}
