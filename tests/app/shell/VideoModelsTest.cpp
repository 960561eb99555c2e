/*
 * Runs the video button and the settings section for videos over one package store, with a local
 * host serving the files. A test writes a manifest, makes a store from it and points both models
 * at that store. From then on the models are driven by taps and deletions or by changes in the
 * store, and are read back through their texts and states. Transfers run while the test waits, so
 * those tests wait for a condition and not for a fixed time.
 */
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "app/package/ModelStoreTestSupport.h"
#include "app/package/views/VideoButtonModel.h"
#include "app/shell/VideosSectionModel.h"

using namespace quendal;
using quendal::testing::HostedFile;
using quendal::testing::PackageHost;
using quendal::testing::waitUntil;
using Status = VideoButtonModel::Status;

namespace {

class VideoModelsTest : public quendal::testing::ModelStoreFixture {
protected:
    // An optional manifest entry for one narration of the same video. Its body is the language's
    // first letter repeated, so the size given here is the one that the texts and totals show.
    static HostedFile video(const QString &lang, qint64 size)
    {
        HostedFile f{"videos/willkommen-" + lang + ".mp4", PackageHost::Response::ok(QByteArray(size, lang[0].toLatin1()))};
        f.optional = true;
        f.video = "willkommen";
        f.lang = lang;
        return f;
    }

    // The manifest must be on disk before the store is made. Calling this again replaces the
    // store, and both models then move to the new one.
    void useStore(const std::vector<HostedFile> &files)
    {
        ASSERT_TRUE(env.writeFile("Models/manifest.json", quendal::testing::hostPackage(host, files)));
        store = makeStore();
        button.setModels(store.get());
        button.setVideoId("willkommen");
        section.setModels(store.get());
    }

    // Puts a file in place without a tap on the button. The store is then told to count again, as
    // its total of video bytes would otherwise not take in the new file.
    void install(const QString &lang)
    {
        installEntry(*store, "videos/willkommen-" + lang + ".mp4");
        store->refreshVideoBytes();
    }

    // Declared before the models, so it is destroyed after them and they never outlive the store
    // they point to.
    std::unique_ptr<ModelStore> store;
    VideoButtonModel button;
    VideosSectionModel section;
};

TEST_F(VideoModelsTest, TheNarrationIsTheNativeLanguageWhenOfferedElseGerman)
{
    // German is the only fallback: with just English on offer, a Persian speaker gets no button at
    // all.
    struct Case {
        std::vector<const char *> offered;
        const char *native;
        const char *entry; // "" when the button is not shown
    } cases[] = {
        {{"de", "en"}, "en", "en"},
        {{"de", "en"}, "fa", "de"},
        {{"de", "en"}, "", "de"}, // no translation language chosen
        {{"en"}, "fa", ""},
        {{"en"}, "en", "en"},
    };
    for (const Case &c : cases) {
        std::vector<HostedFile> files;
        for (const char *lang : c.offered)
            files.push_back(video(lang, 1'500'000));
        useStore(files);
        button.setNativeLanguage(c.native);
        const std::optional<PackageManifest::File> entry = button.entry();
        EXPECT_EQ(entry ? *entry->lang : QString(), QString::fromLatin1(c.entry)) << c.native;
        EXPECT_EQ(button.shown(), *c.entry != '\0') << c.native;
    }
}

TEST_F(VideoModelsTest, AnInstalledGermanFileIsNotPlayedForAnEnglishLearner)
{
    useStore({video("de", 1'500'000), video("en", 2'400'000)});
    button.setNativeLanguage("en");
    install("de");
    EXPECT_EQ(button.status(), Status::notDownloaded);
    EXPECT_EQ(button.symbol(), "arrow.down.circle");
    // The size is the English file's: 2,400,000 bytes read as 2.4 MB, in steps of 1000. The
    // installed German file plays no part.
    EXPECT_EQ(button.statusText(), "Video · 2.4 MB, loads once");
    EXPECT_EQ(button.identifier(), "video.willkommen");
}

TEST_F(VideoModelsTest, ATapFetchesThenPlaysAndTheButtonFollowsTheStore)
{
    useStore({video("de", 3000)});
    // The answer is slowed down so that the second tap falls within the transfer.
    host.serve("/files/videos/willkommen-de.mp4", PackageHost::Response::ok(QByteArray(3000, 'd')).slow(150, 500));
    QSignalSpy play(&button, &VideoButtonModel::playRequested);

    button.tap();
    EXPECT_EQ(button.status(), Status::downloading);
    EXPECT_EQ(button.statusText(), "Loading …");
    EXPECT_EQ(button.symbol(), "arrow.down.circle");
    button.tap(); // loading: nothing
    // A quick transfer may be over before any progress is seen, so having the file also ends the
    // wait.
    ASSERT_TRUE(waitUntil([&] { return button.progress() > 0 || button.installed(); }));
    if (button.downloading()) {
        EXPECT_LE(button.progress(), 1.0);
    }

    // Arrived and told: the file is in place and the store has had the transfer's end.
    ASSERT_TRUE(waitUntil([&] { return button.installed() && store->videoProgress().empty(); }));
    // One request in all: the tap during loading started no second transfer. Nor does the video
    // play by itself on arrival; that takes another tap.
    EXPECT_EQ(host.requestsFor("/files/videos/willkommen-de.mp4").size(), 1);
    EXPECT_EQ(play.count(), 0);
    EXPECT_EQ(button.symbol(), "play.circle.fill");
    EXPECT_EQ(button.statusText(), "Video · on this device");
    EXPECT_EQ(button.videoUrl(), QUrl::fromLocalFile(env.path("Models/videos/willkommen-de.mp4")));
    button.tap();
    EXPECT_EQ(play.count(), 1);
    EXPECT_EQ(section.downloadedText(), "3 KB");
    EXPECT_TRUE(section.deleteEnabled());
}

TEST_F(VideoModelsTest, DeleteAllRemovesTheInstalledVideosAndLeavesALoadingOneRunning)
{
    useStore({video("de", 4000), video("en", 5000), video("tr", 6000)});
    EXPECT_FALSE(section.deleteEnabled());
    EXPECT_EQ(section.downloadedText(), "0 bytes");
    install("de");
    install("en");
    host.serve("/files/videos/willkommen-tr.mp4", PackageHost::Response::ok(QByteArray(6000, 't')).slow(100, 500));
    store->downloadVideo(*store->videoFile("willkommen", "tr"));
    // 4000 + 5000: the Turkish file is still on its way and does not count yet.
    EXPECT_EQ(store->downloadedVideoBytes(), 9000);

    QSignalSpy changed(&button, &VideoButtonModel::changed);
    section.deleteAll();
    EXPECT_FALSE(QFile::exists(env.path("Models/videos/willkommen-de.mp4")));
    EXPECT_FALSE(QFile::exists(env.path("Models/videos/willkommen-en.mp4")));
    EXPECT_EQ(store->downloadedVideoBytes(), 0);
    EXPECT_FALSE(section.deleteEnabled());
    EXPECT_GT(changed.count(), 0);
    EXPECT_EQ(button.status(), Status::notDownloaded);
    // No native language was set, so the button stands for the German file of 4000 bytes.
    EXPECT_EQ(button.statusText(), "Video · 4 KB, loads once");
    // The transfer under way goes on and counts when it has arrived.
    EXPECT_EQ(downloader->activePaths(), QStringList{"videos/willkommen-tr.mp4"});
    // Exactly the Turkish file's size, so neither deleted video has come back into the total.
    ASSERT_TRUE(waitUntil([&] { return store->downloadedVideoBytes() == 6000; }));
}

TEST_F(VideoModelsTest, TheSectionShowsOnlyWhileTheManifestListsAVideo)
{
    useStore({HostedFile{"lexicon.json", PackageHost::Response::ok("{}")}});
    EXPECT_FALSE(section.shown());
    EXPECT_FALSE(button.shown());
    useStore({video("de", 10)});
    EXPECT_TRUE(section.shown());
    // Losing the whole manifest hides both models, just as a manifest without videos does.
    store->setManifest(std::nullopt);
    EXPECT_FALSE(section.shown());
    EXPECT_FALSE(button.shown());
}

} // namespace
