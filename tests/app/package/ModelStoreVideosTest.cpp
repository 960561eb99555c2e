/*
 * Checks how a ModelStore finds, downloads, deletes and counts the videos of a package. The
 * manifest lookup may fall back to German, while the local address is given only for a file on the
 * device in the language asked for. A tapped download has an entry in videoProgress until it ends,
 * and then leaves either an installed file and a higher byte count or a silentError. The manifest
 * is cached before the store is built, and a test that needs a different answer from the host sets
 * it before the download that should meet it.
 */
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "ModelStoreTestSupport.h"

using namespace quendal;
using quendal::testing::HostedFile;
using quendal::testing::PackageHost;
using quendal::testing::waitUntil;

namespace {

class ModelStoreVideosTest : public quendal::testing::ModelStoreFixture {
protected:
    // lang tells the versions of one video id apart, while learn names the learning language whose
    // package the entry belongs to. It stays unset except in the last test.
    static HostedFile video(const QString &path, const QString &id, const QString &lang, QByteArray body,
                            std::optional<QString> learn = std::nullopt)
    {
        HostedFile f{path, PackageHost::Response::ok(std::move(body))};
        f.optional = true;
        f.video = id;
        f.lang = lang;
        f.learn = std::move(learn);
        return f;
    }

    std::unique_ptr<ModelStore> storeWith(const std::vector<HostedFile> &files)
    {
        EXPECT_TRUE(env.writeFile("Models/manifest.json", quendal::testing::hostPackage(host, files)));
        return makeStore();
    }

    std::vector<HostedFile> tour()
    {
        // Each body has its own size, so a byte count shows which file arrived. The second English
        // entry tests that the first match wins, and the lexicon has no video id and must stay out
        // of the video list.
        return {video("videos/tour-de.mp4", "willkommen", "de", QByteArray(300, 'd')),
                video("videos/tour-en.mp4", "willkommen", "en", QByteArray(200, 'e')),
                video("videos/tour-en-2.mp4", "willkommen", "en", QByteArray(10, 'x')),
                video("videos/road-en.mp4", "road", "en", QByteArray(50, 'r')),
                HostedFile{"lexicon.json", PackageHost::Response::ok("{}")}};
    }
};

TEST_F(ModelStoreVideosTest, LooksVideosUpByLanguageWithTheGermanFallbackOnlyForTheEntry)
{
    auto store = storeWith(tour());
    // The languages are listed per entry and not made unique, hence "en" twice.
    const std::map<QString, QStringList> expected{{"willkommen", {"de", "en", "en"}}, {"road", {"en"}}};
    EXPECT_EQ(store->videoFiles(), expected);

    struct Case {
        const char *id;
        const char *lang;
        const char *entry; // "" for none
    } cases[] = {
        {"willkommen", "en", "videos/tour-en.mp4"}, // the first of two English entries
        {"willkommen", "tr", "videos/tour-de.mp4"},
        {"willkommen", "de", "videos/tour-de.mp4"},
        {"road", "en", "videos/road-en.mp4"},
        {"road", "fa", ""}, // no German version either
        {"missing", "de", ""},
    };
    for (const Case &c : cases) {
        const std::optional<PackageManifest::File> found = store->videoFile(c.id, c.lang);
        // A missing entry becomes an empty string, so it can be compared with the "" of the table.
        EXPECT_EQ(found ? found->path : QString(), QString::fromLatin1(c.entry)) << c.id << " " << c.lang;
    }

    // Only the German file is on the device: it is found for German alone, never as a fallback.
    installEntry(*store, "videos/tour-de.mp4");
    EXPECT_EQ(store->videoUrl("willkommen", "de"), QUrl::fromLocalFile(env.path("Models/videos/tour-de.mp4")));
    EXPECT_TRUE(store->videoUrl("willkommen", "en").isEmpty());
    EXPECT_TRUE(store->videoUrl("willkommen", "tr").isEmpty());

    // Both lookups go by the manifest the store holds at that moment, so clearing it leaves them
    // empty although the German file is still on disk.
    store->setManifest(std::nullopt);
    EXPECT_TRUE(store->videoFiles().empty());
    EXPECT_FALSE(store->videoFile("willkommen", "de"));
}

TEST_F(ModelStoreVideosTest, ATapDownloadsOnceOnAnyNetworkAndTheVideoCountsWhenItHasArrived)
{
    auto store = storeWith(tour());
    network.apply(NetworkMonitor::Kind::cellular); // the package's own choice forbids cellular
    // A precondition of the test: if the package were allowed on cellular, the download below
    // would not show that a tap overrides that choice.
    ASSERT_FALSE(store->downloadAllowsCellular());
    const PackageManifest::File entry = *store->videoFile("willkommen", "en");

    store->downloadVideo(entry);
    store->downloadVideo(entry); // the second tap finds the transfer under way
    // The entry is there at 0.0 as soon as the call returns, before a byte has arrived, and it
    // marks the transfer as under way for the second tap.
    EXPECT_EQ(store->videoProgress(), (std::map<QString, double>{{entry.path, 0.0}}));
    // The entry goes away on success and on failure alike, so the checks that follow have to tell
    // which it was.
    ASSERT_TRUE(waitUntil([&] { return store->videoProgress().empty(); }));
    EXPECT_EQ(host.requestsFor("/files/videos/tour-en.mp4").size(), 1);
    EXPECT_EQ(store->downloadedVideoBytes(), 200);
    EXPECT_EQ(store->videoUrl("willkommen", "en"), QUrl::fromLocalFile(env.path("Models/videos/tour-en.mp4")));
    EXPECT_FALSE(store->silentError());

    store->downloadVideo(entry); // installed: nothing starts
    // Allows a transfer started by mistake the time to reach the host before its requests are
    // counted.
    quendal::testing::spin(100);
    EXPECT_TRUE(store->videoProgress().empty());
    EXPECT_EQ(host.requestsFor("/files/videos/tour-en.mp4").size(), 1);

    store->deleteVideo(entry);
    EXPECT_FALSE(QFile::exists(env.path("Models/videos/tour-en.mp4")));
    // The hash sidecar goes together with the video, and the byte count below drops without a
    // separate refresh.
    EXPECT_FALSE(QFile::exists(env.path("Models/videos/tour-en.mp4.sha256")));
    EXPECT_EQ(store->downloadedVideoBytes(), 0);
    EXPECT_TRUE(store->videoUrl("willkommen", "en").isEmpty());
}

TEST_F(ModelStoreVideosTest, AFailedTransferLeavesTheVideoToBeFetchedAgain)
{
    auto store = storeWith(tour());
    // storeWith has already set up a good answer for this path, so the failing one must come after
    // it.
    host.serve("/files/videos/tour-de.mp4", PackageHost::Response::withStatus(404));
    const PackageManifest::File entry = *store->videoFile("willkommen", "de");

    store->downloadVideo(entry);
    ASSERT_TRUE(waitUntil([&] { return store->videoProgress().empty(); }));
    EXPECT_EQ(store->silentError(), PackageProblem::server(404));
    EXPECT_EQ(store->state(), ModelStore::State::checking()); // the package state is not touched
    EXPECT_TRUE(store->videoUrl("willkommen", "de").isEmpty());

    host.serve("/files/videos/tour-de.mp4", PackageHost::Response::ok(QByteArray(300, 'd')));
    store->downloadVideo(entry);
    ASSERT_TRUE(waitUntil([&] { return !store->videoUrl("willkommen", "de").isEmpty(); }));
    // One request for each tap: the failed transfer was not repeated by the store in between.
    EXPECT_EQ(host.requestsFor("/files/videos/tour-de.mp4").size(), 2);
}

TEST_F(ModelStoreVideosTest, EntriesWithoutAUsableAddressStartNothing)
{
    auto store = storeWith(tour());
    // A copy: changing its address leaves the entry in the store's manifest as it was.
    PackageManifest::File entry = *store->videoFile("willkommen", "de");
    entry.url = "not an address";
    store->downloadVideo(entry);
    // No progress entry may stay behind, since it would make the video look as if it were under
    // way.
    EXPECT_TRUE(store->videoProgress().empty());
    EXPECT_TRUE(downloader->activePaths().isEmpty());
}

TEST_F(ModelStoreVideosTest, InstalledVideoBytesCountEveryLearningLanguage)
{
    auto store = storeWith({video("videos/tour-de.mp4", "willkommen", "de", QByteArray(300, 'd')),
                            video("en/videos/tour.mp4", "willkommen", "de", QByteArray(70, 'e'), "en")});
    installEntry(*store, "videos/tour-de.mp4");
    installEntry(*store, "en/videos/tour.mp4");
    // The files were written without the store taking part, so it has to be told to count: 300 +
    // 70 = 370, over both learning languages.
    store->refreshVideoBytes();
    EXPECT_EQ(store->downloadedVideoBytes(), 370);

    // A video deleted while it is downloading again keeps its transfer.
    host.serve("/files/videos/tour-de.mp4", PackageHost::Response::ok(QByteArray(300, 'd')).slow(200, 100));
    const PackageManifest::File entry = *store->videoFile("willkommen", "de");
    // The first delete is needed because an installed video starts no download. The second comes
    // while the slow transfer runs: it clears the progress entry, but the downloader keeps the
    // path active.
    store->deleteVideo(entry);
    store->downloadVideo(entry);
    store->deleteVideo(entry);
    EXPECT_TRUE(store->videoProgress().empty());
    EXPECT_EQ(downloader->activePaths(), QStringList{entry.path});
    // Only the 70 bytes of the English package's video are left on disk.
    EXPECT_EQ(store->downloadedVideoBytes(), 70);
}

} // namespace
