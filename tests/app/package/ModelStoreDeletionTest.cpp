/*
 * Covers deleting an installed package and measuring what the Models folder holds. A deletion
 * cancels the running transfers, asks for the model to be unloaded, waits for that to be reported
 * done, empties the folder, resets the store's fields and starts a new check. The callback comes
 * after the reset, when that check is already running. The tests hold or disturb single stages of
 * this order and look at the folder, the store and the host's request counts.
 */
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "ModelStoreTestSupport.h"

using namespace quendal;
using quendal::testing::HostedFile;
using quendal::testing::PackageHost;
using quendal::testing::waitUntil;
using State = ModelStore::State;

namespace {

// Builds on the shared fixture with a store whose package is fully installed, so that a deletion
// has something of each kind to remove.
class ModelStoreDeletionTest : public quendal::testing::ModelStoreFixture {
protected:
    // An installed German package: cached manifest, files with sidecars, prepared model and
    // install records, plus a downloaded video.
    std::unique_ptr<ModelStore> installedStore(std::optional<ModelStore::Steps> with = std::nullopt)
    {
        // The sizes come back in the expectations: 4000 bytes of model and 7 of vocabulary make
        // the 4007 needed after a deletion. The optional video's 900 bytes are not part of that
        // sum.
        HostedFile model{"PhonemeRecognizer.pt", PackageHost::Response::ok(QByteArray(4000, 'm'))};
        HostedFile vocab{"phoneme_vocab.json", PackageHost::Response::ok("{\"a\":0}")};
        HostedFile video{"videos/tour-de.mp4", PackageHost::Response::ok(QByteArray(900, 'v'))};
        video.optional = true;
        video.video = "willkommen";
        video.lang = "de";
        const QByteArray doc = quendal::testing::hostPackage(host, {model, vocab, video});
        // EXPECT_TRUE rather than ASSERT_TRUE, because the ASSERT macros return without a value
        // and do not compile in a function that returns one.
        EXPECT_TRUE(env.writeFile("Models/manifest.json", doc));
        for (const HostedFile &f : {model, vocab, video}) {
            EXPECT_TRUE(env.writeFile("Models/" + f.path, f.response.body.bytes));
            EXPECT_TRUE(env.writeFile("Models/" + f.path + ".sha256", f.response.body.sha256().toUtf8()));
        }
        // The prepared model together with the install records lets the check below end in ready.
        EXPECT_TRUE(env.writeFile("Models/PhonemeRecognizer.prepared.pt", QByteArray(3000, 'p')));
        EXPECT_TRUE(env.writeFile("Models/installed.json", "{\"version\":1}"));
        EXPECT_TRUE(env.writeFile("Models/installed-de.json", "{\"version\":1}"));
        auto store = makeStore(LearnLanguage::de, std::move(with));
        checkAndWait(*store);
        EXPECT_EQ(store->state(), State::ready());
        return store;
    }

    // Returns once the deletion has called back. A new check is under way by then, so callers must
    // not take the store for idle.
    void deleteAndWait(ModelStore &store)
    {
        bool done = false;
        store.deletePackage([&] { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }
};

TEST_F(ModelStoreDeletionTest, InstalledBytesAddUpEveryFileBelowTheModelsFolder)
{
    auto store = makeStore();
    const qint64 before = store->installedBytes(); // the downloader's own list may lie there
    ASSERT_TRUE(env.writeFile("Models/a.bin", QByteArray(1000, 'a')));
    ASSERT_TRUE(env.writeFile("Models/en/deep/b.bin", QByteArray(234, 'b')));
    ASSERT_TRUE(env.writeFile("Models/.hidden", QByteArray(5, 'h')));
    ASSERT_TRUE(env.writeFile("Models/PhonemeRecognizer.prepared.pt", QByteArray(61, 'p')));
    // 1000 + 234 + 5 + 61 = 1300: nested folders, hidden files and the prepared model all count.
    EXPECT_EQ(store->installedBytes() - before, 1000 + 234 + 5 + 61);

    ASSERT_TRUE(QDir(env.path("Models")).removeRecursively());
    // A folder that does not exist counts as 0 bytes and is no error.
    EXPECT_EQ(store->installedBytes(), 0);
}

TEST_F(ModelStoreDeletionTest, DeletingEmptiesTheFolderResetsTheStoreAndChecksAnew)
{
    auto store = installedStore();
    // The choice and the silent error are both set before the deletion, to show that the user's
    // choice outlives it and the error does not.
    store->setCellularChoice(true);
    store->setSilentError(PackageProblem::offline());
    ASSERT_GT(store->downloadedVideoBytes(), 0);
    const int manifestsBefore = manifestRequests();
    std::vector<State> states;
    QObject::connect(store.get(), &ModelStore::stateChanged, [&] { states.push_back(store->state()); });

    bool done = false;
    // The fields are examined inside the callback because the new check soon fills some of them
    // again, the manifest for one.
    store->deletePackage([&] {
        done = true;
        // The folder is empty again, the fields are reset, and the new check has begun.
        EXPECT_EQ(store->installedBytes(), 0);
        EXPECT_TRUE(QDir(env.path("Models")).exists());
        EXPECT_FALSE(store->manifest());
        EXPECT_FALSE(store->filesPresent());
        EXPECT_EQ(store->installedVersion(), 0);
        EXPECT_EQ(store->downloadedVideoBytes(), 0);
        EXPECT_FALSE(store->classMap());
        EXPECT_FALSE(store->lexicon());
        EXPECT_FALSE(store->silentError());
        EXPECT_TRUE(store->checkRunning());
    });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    ASSERT_TRUE(waitForState(*store, State::Case::needsDownload));
    // The first change after ready is checking, so no state in between is announced.
    EXPECT_EQ(states.front(), State::checking());
    EXPECT_EQ(manifestRequests(), manifestsBefore + 1); // checked as on a first start
    // 4000 + 7 = 4007 bytes; the optional video that was deleted too is not asked for again.
    EXPECT_EQ(store->state(), State::needsDownload(4000 + 7));
    EXPECT_TRUE(store->downloadAllowsCellular());
    EXPECT_TRUE(env.settings().value(ModelStore::kCellularKey).toBool());
}

TEST_F(ModelStoreDeletionTest, ATransferUnderWayIsCancelledBeforeTheFolderGoesAndLeavesNothingBehind)
{
    auto store = installedStore();
    // A video arriving slowly, and a package file being fetched again.
    host.serve("/files/videos/tour-de.mp4", PackageHost::Response::ok(QByteArray(900, 'v')).slow(50, 100));
    // The installed video has to go first so that the call after it fetches the file anew.
    store->deleteVideo(*store->videoFile("willkommen", "de"));
    store->downloadVideo(*store->videoFile("willkommen", "de"));
    // Waits until part of the body has arrived, so the deletion meets a transfer in mid-flight and
    // not one still connecting.
    ASSERT_TRUE(waitUntil([&] { return store->videoProgress().begin()->second > 0; }));

    deleteAndWait(*store);
    EXPECT_TRUE(downloader->activePaths().isEmpty());
    EXPECT_TRUE(store->videoProgress().empty());
    quendal::testing::spin(1200); // long enough for the slow body to have ended
    EXPECT_FALSE(QFile::exists(env.path("Models/videos/tour-de.mp4")));
    // Passes when the folder is gone as well as when it is there but empty.
    EXPECT_FALSE(QDir(env.path("Models/.downloads")).exists() && !QDir(env.path("Models/.downloads")).isEmpty());
    EXPECT_FALSE(store->silentError()); // a cancellation is no failure
}

TEST_F(ModelStoreDeletionTest, TheFolderGoesOnlyOnceTheModelsWorkHasEnded)
{
    // The model's running work (a preparation writing the prepared model) ends only later.
    ModelStore::Done release;
    int unloads = 0;
    ModelStore::Steps with = steps();
    // Keeps the completion callback instead of calling it, which holds the deletion at this stage
    // until the test lets go.
    with.unloadModel = [&](ModelStore &, ModelStore::Done done) {
        ++unloads;
        release = std::move(done);
    };
    auto store = installedStore(std::move(with));

    bool done = false;
    store->deletePackage([&] { done = true; });
    store->deletePackage(); // joins the running deletion
    ASSERT_TRUE(waitUntil([&] { return bool(release); }));
    EXPECT_TRUE(store->deleting());
    EXPECT_FALSE(done);
    // While the unloading is not reported done, the folder must stay as it is.
    EXPECT_TRUE(QFile::exists(env.path("Models/phoneme_vocab.json")));
    // The preparation finishes its write, then lets go.
    ASSERT_TRUE(env.writeFile("Models/PhonemeRecognizer.prepared.pt", QByteArray(3000, 'n')));
    release();
    // The rest of the deletion runs inside release(), so the results can be checked without
    // waiting.
    EXPECT_TRUE(done);
    // Two calls to deletePackage led to one unload, as the second joined the first.
    EXPECT_EQ(unloads, 1);
    EXPECT_FALSE(store->deleting());
    EXPECT_FALSE(QFile::exists(env.path("Models/PhonemeRecognizer.prepared.pt")));
    EXPECT_EQ(store->state(), State::checking());
}

TEST_F(ModelStoreDeletionTest, ASilentRetryWaitingAtDeletionStartsNothingAfterwards)
{
    // Set before the store is built, so that its retry delay runs on a clock the test moves by
    // hand.
    storeTime = std::make_shared<VirtualTime>();
    auto store = installedStore();
    HostedFile extra{"voices.bin", PackageHost::Response::withStatus(503)};
    // In silent mode the 503 puts the path among the waiting retries, which is what the deletion
    // has to clear.
    store->setSilentUpdate(true);
    store->setManifest(PackageManifest::decode(quendal::testing::hostPackage(host, {extra})));
    store->joinDownloads({*store->manifest()->file("voices.bin")}, false);
    ASSERT_TRUE(waitUntil([&] { return store->silentRetries().contains("voices.bin"); }));
    ASSERT_EQ(host.requestsFor("/files/voices.bin").size(), 1);

    deleteAndWait(*store);
    // Moves the clock on a minute to give a leftover retry its chance. The short real wait after
    // it lets a request reach the host, which would raise the count from 1 to 2.
    storeTime->advance(std::chrono::seconds(60));
    quendal::testing::spin(200);
    EXPECT_EQ(host.requestsFor("/files/voices.bin").size(), 1);
    EXPECT_FALSE(QFile::exists(env.path("Models/voices.bin")));
}

} // namespace
