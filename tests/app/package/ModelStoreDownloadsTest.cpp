/*
 * Covers how the store starts, resumes, holds and fails transfers. Most tests lay a manifest into
 * the folder, build a store on it without running a check, and then start transfers through the
 * store against the test host. Whether a transfer resumed is read from the Range header of the
 * last request, and whether one is waiting from the held paths and the host's request list.
 * Network changes and download events are fed in directly, so metered networks and failure reasons
 * need no real counterpart.
 */
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "ModelStoreTestSupport.h"

using namespace quendal;
using quendal::testing::HostedFile;
using quendal::testing::PackageHost;
using State = ModelStore::State;

namespace {

// Adds short ways to build a store on a given list of files and to look up their manifest entries.
class ModelStoreDownloadsTest : public quendal::testing::ModelStoreFixture {
protected:
    // A store holding a manifest of the files (served by the host) and no installed file.
    std::unique_ptr<ModelStore> storeWith(const std::vector<HostedFile> &files)
    {
        const QByteArray doc = quendal::testing::hostPackage(host, files);
        // Written before the store is built: the tests use its manifest right after this, with no
        // check in between.
        EXPECT_TRUE(env.writeFile("Models/manifest.json", doc));
        return makeStore();
    }

    // The path must be in the manifest, since the lookup is dereferenced unchecked.
    const PackageManifest::File &entry(const ModelStore &store, const QString &path) { return *store.manifest()->file(path); }

    static HostedFile file(const QString &path, PackageHost::Response response) { return HostedFile{path, std::move(response)}; }
};

TEST_F(ModelStoreDownloadsTest, ATaskContinuesFromItsResumeRecordOnceThenStartsFresh)
{
    // The partial and the full answer carry the same ETag, which marks them as the same content,
    // so that the rest can be added to the bytes already received.
    const auto full = PackageHost::Response::generated(600'000, 3).withEtag("\"r\"");
    // The connection breaks after 250,000 of 600,000 bytes, which leaves a resume record behind.
    auto store = storeWith({file("voices.bin", PackageHost::Response(full).resetAfterBytes(250'000))});
    QSignalSpy failed(store.get(), &ModelStore::stateChanged);
    ASSERT_TRUE(store->makeDownloadTask(entry(*store, "voices.bin"), false));
    ASSERT_TRUE(quendal::testing::waitUntil([&] { return downloader->hasResumeData("voices.bin"); }));

    host.serve("/files/voices.bin", full);
    ASSERT_TRUE(store->makeDownloadTask(entry(*store, "voices.bin"), false));
    // Starting the task uses the record up, so it cannot be applied a second time.
    EXPECT_FALSE(downloader->hasResumeData("voices.bin"));
    ASSERT_TRUE(quendal::testing::waitUntil([&] { return store->isInstalled(entry(*store, "voices.bin")); }));
    // An open transfer from the start would send no Range header, so this shows that the second
    // task asked for the rest.
    EXPECT_TRUE(host.requestsFor("/files/voices.bin").last().header("range").startsWith("bytes="));

    // Qt may send a request again by itself when its connection is reset: count from here.
    const auto before = host.requestsFor("/files/voices.bin").size();
    // No record is left now, so the third task must ask for the whole file although it is already
    // installed.
    ASSERT_TRUE(store->makeDownloadTask(entry(*store, "voices.bin"), false));
    ASSERT_TRUE(quendal::testing::waitUntil([&] { return host.requestsFor("/files/voices.bin").size() == before + 1; }));
    EXPECT_TRUE(host.requestsFor("/files/voices.bin").last().header("range").isEmpty());
}

TEST_F(ModelStoreDownloadsTest, StartMissingTasksSkipsPathsThatAlreadyHaveATransfer)
{
    // a.bin is slowed down so that it is still under way when startMissingTasks is given both
    // files.
    auto store = storeWith({file("a.bin", PackageHost::Response::ok("aaaa").slow(300, 1)), file("b.bin", PackageHost::Response::ok("bbbb"))});
    ASSERT_TRUE(store->makeDownloadTask(entry(*store, "a.bin"), false));
    store->startMissingTasks({entry(*store, "a.bin"), entry(*store, "b.bin")}, false);
    // Each path is listed once: a.bin from the first call, b.bin newly added.
    EXPECT_EQ(downloader->activePaths(), (QStringList{"a.bin", "b.bin"}));
    ASSERT_TRUE(quendal::testing::waitUntil([&] { return downloader->activePaths().isEmpty(); }));
    EXPECT_EQ(host.requestsFor("/files/a.bin").size(), 1);
    EXPECT_EQ(host.requestsFor("/files/b.bin").size(), 1);
}

TEST_F(ModelStoreDownloadsTest, TheCellularChoiceIsStoredOnEveryCall)
{
    auto store = makeStore();
    QSignalSpy changed(store.get(), &ModelStore::downloadAllowsCellularChanged);
    EXPECT_FALSE(env.settings().contains(ModelStore::kCellularKey));
    store->setCellularChoice(false);
    EXPECT_TRUE(env.settings().contains(ModelStore::kCellularKey)); // written though unchanged
    EXPECT_EQ(changed.count(), 0);
    // Changes the setting behind the store's back. The store still holds false, so a call that
    // wrote just on a change would leave true here.
    env.settings().setValue(ModelStore::kCellularKey, true);
    store->setCellularChoice(false);
    EXPECT_FALSE(env.settings().value(ModelStore::kCellularKey).toBool());
    store->setCellularChoice(true);
    EXPECT_TRUE(store->downloadAllowsCellular());
    // Of the three calls just the last changed the store's value, hence one signal.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(makeStore()->downloadAllowsCellular()); // read back by the next store
}

TEST_F(ModelStoreDownloadsTest, RestartDownloadsDropsResumeDataAndStartsAgainFromZero)
{
    const auto full = PackageHost::Response::generated(500'000, 8).withEtag("\"x\"");
    // Breaks off after 200,000 of 500,000 bytes, so the failed download leaves resume data for the
    // restart to drop.
    auto store = storeWith({file("model.pt", PackageHost::Response(full).resetAfterBytes(200'000))});
    store->startDownload(false);
    ASSERT_TRUE(waitForState(*store, State::Case::failed));
    EXPECT_EQ(store->state(), State::failed(PackageProblem::interrupted(), true));
    ASSERT_TRUE(downloader->hasResumeData("model.pt"));

    host.serve("/files/model.pt", PackageHost::Response(full).slow(50, 50'000));
    // Planted so that the restart has video progress to clear.
    store->setVideoProgress({{"video.mp4", 0.5}});
    // The argument is the new cellular choice, which is stored as well, as the setting shows
    // below.
    store->restartDownloads(true);
    EXPECT_FALSE(downloader->hasResumeData("model.pt"));
    // Progress starts from 0 and not from the 200,000 bytes received earlier.
    EXPECT_EQ(store->state(), State::downloading(0, 500'000));
    EXPECT_TRUE(store->videoProgress().empty());
    EXPECT_TRUE(env.settings().value(ModelStore::kCellularKey).toBool());
    ASSERT_TRUE(waitForState(*store, State::Case::ready));
    // No Range header: the file was fetched whole, although the first attempt had left a partial
    // one.
    EXPECT_TRUE(host.requestsFor("/files/model.pt").last().header("range").isEmpty());
}

TEST_F(ModelStoreDownloadsTest, TransfersWithoutCellularPermissionWaitForAnUnmeteredNetwork)
{
    auto store = storeWith({file("a.bin", PackageHost::Response::ok("aaaa")), file("b.bin", PackageHost::Response::ok("bb"))});
    network.apply(NetworkMonitor::Kind::cellular);
    store->startDownload(false);
    // The download counts as begun although nothing was sent, with 4 + 2 = 6 bytes in total.
    EXPECT_EQ(store->state(), State::downloading(0, 6));
    EXPECT_EQ(store->heldPaths(), (QStringList{"a.bin", "b.bin"}));
    // Gives a request that was wrongly sent the time to reach the host, as an empty list right
    // away would prove little.
    quendal::testing::spin(200);
    EXPECT_TRUE(host.requests().isEmpty());

    // Being offline must not release the held files either.
    network.apply(NetworkMonitor::Kind::offline);
    quendal::testing::spin(100);
    EXPECT_TRUE(host.requests().isEmpty());

    network.apply(NetworkMonitor::Kind::wifi);
    // The held paths are released within the network change itself, so no waiting is needed here.
    EXPECT_TRUE(store->heldPaths().isEmpty());
    ASSERT_TRUE(waitForState(*store, State::Case::ready));

    // With permission, a metered network is used at once.
    calls.clear();
    auto other = storeWith({file("c.bin", PackageHost::Response::ok("cc"))});
    network.apply(NetworkMonitor::Kind::cellular);
    other->startDownload(true);
    EXPECT_TRUE(other->heldPaths().isEmpty());
    ASSERT_TRUE(waitForState(*other, State::Case::ready));
}

TEST_F(ModelStoreDownloadsTest, ARunningTransferPausesOnAMeteredNetworkAndContinuesAfter)
{
    const auto full = PackageHost::Response::generated(400'000, 5).withEtag("\"p\"");
    // Slow enough for the network to change in the middle of the body; the wait below makes sure
    // that at least 100,000 bytes have arrived.
    auto store = storeWith({file("model.pt", PackageHost::Response(full).slow(40, 20'000))});
    store->startDownload(false);
    ASSERT_TRUE(quendal::testing::waitUntil([&] { return store->state().received() >= 100'000; }));

    network.apply(NetworkMonitor::Kind::cellular);
    EXPECT_TRUE(downloader->activePaths().isEmpty());
    EXPECT_EQ(store->heldPaths(), QStringList{"model.pt"});
    // The pause keeps what was received, which is what lets the transfer go on later instead of
    // starting over.
    EXPECT_TRUE(downloader->hasResumeData("model.pt"));
    EXPECT_TRUE(store->state().is(State::Case::downloading)); // paused, not failed

    // The rest may come at full speed. The content and the ETag stay the same, so the partial file
    // still fits.
    host.serve("/files/model.pt", full);
    network.apply(NetworkMonitor::Kind::wifi);
    ASSERT_TRUE(waitForState(*store, State::Case::ready));
    EXPECT_TRUE(host.requestsFor("/files/model.pt").last().header("range").startsWith("bytes="));
}

TEST_F(ModelStoreDownloadsTest, APathWhoseTransferCannotStartFailsTheDownloadAsDamaged)
{
    HostedFile broken = file("b.bin", PackageHost::Response::ok("bb"));
    auto store = storeWith({file("a.bin", PackageHost::Response::ok("aaaa").slow(100, 1)), broken});
    // An address that does not parse: the manifest keeps it, the transfer cannot start.
    PackageManifest manifest = *store->manifest();
    // Index 1 is b.bin, following the order given to storeWith. The space in the host name makes
    // the address invalid.
    manifest.files[1].url = "https://exa mple.com/b.bin";
    store->setManifest(manifest);
    store->startDownload(false);
    ASSERT_TRUE(waitForState(*store, State::Case::failed, 3000));
    EXPECT_EQ(store->state(), State::failed(PackageProblem::damaged(), true));
    EXPECT_TRUE(env.logLines().contains("download failed b.bin: unusable address resume=false"));
    // The path that could not start stays pending, so it still counts as not downloaded.
    EXPECT_TRUE(store->pending().contains("b.bin"));
}

TEST_F(ModelStoreDownloadsTest, FailureReasonsBecomePackageProblems)
{
    struct Case {
        DownloadEvent::Reason reason;
        PackageProblem problem;
    };
    // Reasons and problems do not pair off one to one: a lost connection and an unspecified reason
    // both become interrupted.
    const std::vector<Case> cases{
        {DownloadEvent::Reason::server(503), PackageProblem::server(503)},
        {DownloadEvent::Reason::connection(), PackageProblem::interrupted()},
        {DownloadEvent::Reason::damaged(), PackageProblem::damaged()},
        {DownloadEvent::Reason::noSpace(), PackageProblem::noSpace()},
        {DownloadEvent::Reason::other(), PackageProblem::interrupted()},
    };
    auto store = storeWith({file("a.bin", PackageHost::Response::ok("aaaa"))});
    for (const Case &c : cases) {
        // Set anew for each case, because the case before leaves the store failed. The event then
        // goes straight to the handler, with no transfer behind it.
        store->setPending({"a.bin"});
        store->setState(State::downloading(0, 4));
        store->handleDownloadEvent(DownloadEvent::failed("a.bin", "why", false, c.reason));
        EXPECT_EQ(store->state(), State::failed(c.problem, true)) << c.problem.text().toStdString();
    }
    // An event for a path not pending changes nothing.
    store->setState(State::downloading(0, 4));
    // Only a.bin was made pending, so even a damaged file elsewhere must not fail this download.
    store->handleDownloadEvent(DownloadEvent::failed("other.bin", "why", false, DownloadEvent::Reason::damaged()));
    EXPECT_EQ(store->state(), State::downloading(0, 4));
}

} // namespace
