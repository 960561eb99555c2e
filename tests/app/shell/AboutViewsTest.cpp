// The About screen, the voice credits, the videos section and the video player, drawn offscreen
// in the light and the dark appearance; the frames are written under the test output folder for
// a person to look at.
#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/audio/ReferencePackFixture.h"
#include "app/package/ModelStoreTestSupport.h"
#include "app/audio/ReferenceLibrary.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/ui/ShellSettings.h"
#include "app/ui/Theme.h"
#include "app/ui/ThemePalette.h"
#include "app/package/views/VideoButtonModel.h"
#include "support/FakeAudioOutput.h"
#include "support/OffscreenView.h"
#include "QuendalPaths.h"

using namespace quendal;
using quendal::testing::HostedFile;
using quendal::testing::PackageHost;
using quendal::testing::OffscreenView;
using quendal::testing::waitUntil;

namespace {

// Each test hands its stores to a QML view as properties and then finds the view's parts by name.
// The tests check the view for null before they look inside it.
class AboutViewsTest : public quendal::testing::ModelStoreFixture {
protected:
    QQuickItem *show(const QByteArray &type, const QVariantMap &properties) { return screen.show(type, properties); }
    // The light frame comes first in the pair and the dark one second.
    std::pair<QImage, QImage> grabBoth(const QString &name) { return screen.grabBoth(name); }
    QQuickItem *item(const char *name) { return screen.item(QString::fromLatin1(name)); }

    // Puts a pack of two clips and three voices on disk and loads the fixture's library from it.
    // The voices differ on purpose: only "hund" carries the name Maria Schmidt, which the credits
    // search relies on. A test that skips this call keeps an unloaded library.
    void loadReferences()
    {
        test::ReferencePack pack;
        pack.addClip("apfel", "Apfel", test::pcm16Bytes({1, 2}));
        pack.addClip("strasse", "Straße", test::pcm16Bytes({1, 2}))["author"] = "";
        pack.addVoice("hund", "Hund", "m4a")["a"] = "Maria Schmidt";
        pack.addVoice("katze", "Katze", "m4a")["l"] = "CC BY-SA 4.0";
        pack.addVoice("maus", "Maus", "m4a")["u"] = "";
        const QString folder = env.path("refs");
        // A QDir only names a path, so the folder is created before the pack is written into it.
        QDir().mkpath(folder);
        pack.write(QDir(folder));
        library.load(folder);
    }

    OffscreenView screen{QStringLiteral("shell")};
    // Must stay above `library`: members are initialised in the order they are declared, and the
    // library's initialiser uses this clock.
    VirtualTime libraryTime;
    ReferenceLibrary library{std::make_shared<FakeAudioOutput>(), libraryTime};
};

double brightness(const QImage &frame) { return OffscreenView::brightness(frame); }

TEST_F(AboutViewsTest, AboutScreenShowsItsSectionsPerLibraryAndAsksBeforeDeleting)
{
    // The file is in place before makeStore(), and its 1,234,000 bytes are what the model row
    // later shows as "1.2 MB".
    ASSERT_TRUE(env.writeFile("Models/PhonemeRecognizer.prepared.pt", QByteArray(1'234'000, 'p')));
    loadReferences();
    auto store = makeStore();
    RecordingStore recordings(env.stores(), env.settings());
    // The variants are built as plain QObject pointers, whatever the class of the store behind
    // them.
    QQuickItem *view = show("AboutView", {{"models", QVariant::fromValue<QObject *>(store.get())},
                                          {"recordings", QVariant::fromValue<QObject *>(&recordings)},
                                          {"references", QVariant::fromValue<QObject *>(&library)}});
    ASSERT_NE(view, nullptr);
    ASSERT_NE(item("about.speakers"), nullptr);
    EXPECT_TRUE(item("about.speakers")->isVisible());
    EXPECT_TRUE(item("about.wordRecordings")->isVisible());
    EXPECT_TRUE(item("about.delete")->isEnabled());
    EXPECT_EQ(item("about.model")->property("value").toString(), "1.2 MB");
    const auto [light, dark] = grabBoth("about");
    // The margin of 60 makes sure that the two appearances really differ, not just by a shade.
    EXPECT_GT(brightness(light), brightness(dark) + 60);
    screen.resize(QSize(390, 1500)); // every section at once
    grabBoth("about-full");
    screen.resize(QSize(390, 844));

    // Emits the button's signal by name, without a mouse event, so neither the position nor the
    // enabled state of the button matters here. That is why isEnabled() is checked separately.
    QMetaObject::invokeMethod(item("about.delete"), "clicked");
    EXPECT_TRUE(item("about.confirm")->isVisible());
    grabBoth("about-confirm");
    QMetaObject::invokeMethod(item("about.confirm.delete"), "clicked");
    // Deleting may outlast the click, so the test waits for the store to finish before it reads
    // the screen. The confirmation must then be gone, the size back at "0 bytes" and the button
    // disabled again.
    ASSERT_TRUE(waitUntil([&] { return !store->deleting(); }));
    EXPECT_FALSE(item("about.confirm")->isVisible());
    EXPECT_EQ(item("about.model")->property("value").toString(), "0 bytes");
    EXPECT_FALSE(item("about.delete")->isEnabled());
}

// The counterpart of the test above: no model file is written and the library is never loaded.
TEST_F(AboutViewsTest, AboutScreenWithoutAPackageHidesTheSpeakerSections)
{
    auto store = makeStore();
    RecordingStore recordings(env.stores(), env.settings());
    ReferenceLibrary empty{std::make_shared<FakeAudioOutput>(), libraryTime};
    ASSERT_NE(show("AboutView", {{"models", QVariant::fromValue<QObject *>(store.get())},
                                 {"recordings", QVariant::fromValue<QObject *>(&recordings)},
                                 {"references", QVariant::fromValue<QObject *>(&empty)}}),
              nullptr);
    // The sections are hidden, not missing: item() still has to find them, or these lines would
    // read through a null pointer.
    EXPECT_FALSE(item("about.speakers")->isVisible());
    EXPECT_FALSE(item("about.wordRecordings")->isVisible());
    EXPECT_FALSE(item("about.delete")->isEnabled());
    grabBoth("about-empty");
}

TEST_F(AboutViewsTest, VoiceCreditsListAndSearch)
{
    loadReferences();
    QQuickItem *view = show("VoiceCreditsView", {{"references", QVariant::fromValue<QObject *>(&library)}});
    ASSERT_NE(view, nullptr);
    QQuickItem *list = item("credits.list");
    ASSERT_NE(list, nullptr);
    // One row for each of the three voices in the pack; the two clips add none.
    EXPECT_EQ(list->property("count").toInt(), 3);
    grabBoth("voice-credits");
    // The search ignores case, since "schmidt" has to find "Maria Schmidt". The count is read
    // straight away, so the filter must take effect as soon as the text changes.
    item("credits.search")->setProperty("text", "schmidt");
    EXPECT_EQ(list->property("count").toInt(), 1);
}

TEST_F(AboutViewsTest, VideosSectionShowsTheButtonAndItsStates)
{
    // The answer is slowed down so that the loading state lasts long enough to be checked and
    // drawn.
    HostedFile video{"videos/willkommen-de.mp4", PackageHost::Response::ok(QByteArray(2'300'000, 'v')).slow(100, 100'000)};
    video.optional = true;
    video.video = "willkommen";
    video.lang = "de";
    // The manifest has to be on disk before makeStore(), because the button and its label come
    // from the video it lists.
    ASSERT_TRUE(env.writeFile("Models/manifest.json", quendal::testing::hostPackage(host, {video})));
    auto store = makeStore();
    QQuickItem *view = show("VideosSettingsSection", {{"models", QVariant::fromValue<QObject *>(store.get())},
                                                      {"vocabulary", QVariant::fromValue<QObject *>(nullptr)}});
    ASSERT_NE(view, nullptr);
    // Shown by itself, the section is given the height its content asks for.
    view->setHeight(view->implicitHeight());
    QQuickItem *button = item("video.willkommen");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    // Sizes are counted in decimal megabytes: 2,300,000 bytes read as 2.3 MB, where units of
    // 1,048,576 bytes would give 2.2.
    EXPECT_EQ(item("video.status")->property("text").toString(), "Video · 2.3 MB, loads once");
    EXPECT_FALSE(item("videos.deleteAll")->isEnabled());
    grabBoth("videos-section");

    QMetaObject::invokeMethod(button, "clicked");
    // Progress above zero proves that the transfer is under way. The button must be disabled by
    // then, so a second tap cannot reach it.
    ASSERT_TRUE(waitUntil([&] { return button->property("model").value<VideoButtonModel *>()->progress() > 0; }));
    EXPECT_FALSE(button->isEnabled());
    grabBoth("videos-section-loading");
    // "Delete all" becomes enabled once there is a video to delete, which makes it the sign that
    // loading has ended. The longer limit of 20 seconds leaves room for the slowed transfer.
    ASSERT_TRUE(waitUntil([&] { return item("videos.deleteAll")->isEnabled(); }, 20000));
    EXPECT_EQ(item("video.status")->property("text").toString(), "Video · on this device");
}

// tests/data/video/tour.mp4 (5 KB, H.264/AAC, 64×48, 1 s) was made with
//   ffmpeg -f lavfi -i testsrc=size=64x48:rate=5:duration=1 -f lavfi -i sine=frequency=440:duration=1:sample_rate=16000
//          -c:v libx264 -pix_fmt yuv420p -preset veryslow -crf 35 -c:a aac -ac 1 -b:a 16k -shortest -movflags +faststart tour.mp4
TEST_F(AboutViewsTest, ThePlayerPlaysTheVideoFromTheStartAndStopsWhenClosed)
{
    const QUrl url = QUrl::fromLocalFile(QString::fromUtf8(QUENDAL_TEST_DATA_DIR) + QStringLiteral("/video/tour.mp4"));
    QQuickItem *view = show("VideoPlayerView", {{"url", url}});
    ASSERT_NE(view, nullptr);
    // Read as a plain QObject: the test needs only the player's properties, not its class.
    QObject *player = view->property("player").value<QObject *>();
    ASSERT_NE(player, nullptr);
    auto *sink = item("video.output")->property("videoSink").value<QVideoSink *>();
    ASSERT_NE(sink, nullptr);
    int frames = 0;
    QSize size;
    // Counts the frames that reach the output and keeps the size of the latest one. The window is
    // the context object, so the connection also ends if the window is destroyed.
    QObject::connect(sink, &QVideoSink::videoFrameChanged, &screen.window, [&](const QVideoFrame &frame) {
        // A sink can also announce an empty frame, which would say nothing about playback.
        if (frame.isValid()) {
            ++frames;
            size = frame.size();
        }
    });
    // Nothing here calls play, so the view has to start by itself. A drawn frame alone could be a
    // still picture, so the position must move as well; on a timeout the player's own error text
    // is printed.
    ASSERT_TRUE(waitUntil([&] { return frames > 0 && player->property("position").toLongLong() > 0; }, 10000))
        << "error: " << player->property("errorString").toString().toStdString();
    EXPECT_EQ(size, QSize(64, 48));
    grabBoth("video-player");

    // The signal is named by a string because one declared in QML has no C++ member to point to.
    QSignalSpy dismissed(view, SIGNAL(dismiss()));
    QQuickItem *close = item("video.close");
    ASSERT_NE(close, nullptr);
    // A real click this time, at the button's centre in scene coordinates, so the button must also
    // be reachable and not covered.
    QTest::mouseClick(&screen.window, Qt::LeftButton, {}, close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
    EXPECT_EQ(dismissed.count(), 1);
    // The view goes with the cover; its player stops with it.
    QPointer<QObject> gone(player);
    // The QPointer turns null only when the player object is destroyed, so this shows that the
    // player belongs to the view and does not live on after it.
    delete view;
    EXPECT_TRUE(gone.isNull());
}

} // namespace
