#include <QFileInfo>
#include <QQuickItem>
#include <QVideoFrame>
#include <QVideoSink>
#include <gtest/gtest.h>

#include "ModelStoreTestSupport.h"
#include "app/foundation/content/ContentStore.h"
#include "app/foundation/content/VocabularyStore.h"
#include "support/OffscreenView.h"

using namespace quendal;
using State = ModelStore::State;

namespace {

class BuiltPackageInstallTest : public quendal::testing::ModelStoreFixture {};

// A fresh start without a configured address and without network installs the package the build
// made: the manifest and every file come from the build folder through file: addresses.
TEST_F(BuiltPackageInstallTest, AFreshStartInstallsThePackageTheBuildMade)
{
    AppSettings::remove(QString::fromLatin1(PackageUrl::kSettingKey));
    qunsetenv(PackageUrl::kEnvironmentVariable);
    ASSERT_EQ(PackageUrl::manifestUrl(), PackageUrl::builtPackageManifest());
    ASSERT_TRUE(QFileInfo::exists(PackageUrl::builtPackageManifest().toLocalFile()));

    auto store = makeStore();
    store->checkThenStart(false, std::nullopt);
    ASSERT_TRUE(waitForState(*store, State::Case::ready, 60000)) << store->state().text().toStdString();
    ASSERT_TRUE(store->manifest());
    int installed = 0;
    for (const PackageManifest::File &file : store->manifest()->files) {
        // An A1 learner of German gets everything but the A2 sentences, the videos, which load on
        // request, and the English course.
        const bool wanted = !file.optional.value_or(false) && file.level.value_or(QStringLiteral("A1")) == QLatin1String("A1")
            && !file.learn;
        EXPECT_EQ(store->isInstalled(file), wanted) << file.path.toStdString();
        installed += wanted ? 1 : 0;
    }
    EXPECT_GE(installed, 8);
}

// An English learner installs the English course from the built package, and nothing of the German
// one; the app's content then comes from the installed language folder.
TEST_F(BuiltPackageInstallTest, AnEnglishLearnerGetsTheEnglishCourseAndTheAppReadsIt)
{
    AppSettings::remove(QString::fromLatin1(PackageUrl::kSettingKey));
    qunsetenv(PackageUrl::kEnvironmentVariable);
    auto store = makeStore(LearnLanguage::en);
    store->checkThenStart(false, std::nullopt);
    ASSERT_TRUE(waitForState(*store, State::Case::ready, 60000)) << store->state().text().toStdString();
    ASSERT_TRUE(store->manifest());
    int installed = 0;
    for (const PackageManifest::File &file : store->manifest()->files) {
        const bool english = file.learn == std::optional<QString>(QStringLiteral("en"));
        EXPECT_EQ(store->isInstalled(file), english) << file.path.toStdString();
        installed += english ? 1 : 0;
    }
    EXPECT_GT(installed, 40);

    ContentStore content(LearnLanguage::en);
    ASSERT_FALSE(content.grammarIndex().empty());
    EXPECT_EQ(content.grammarIndex().front().id, "be");
    const GrammarTopic *be = content.topic("be");
    ASSERT_NE(be, nullptr);
    EXPECT_EQ(be->title, "I am, you are, she is");
    EXPECT_FALSE(be->cards.empty());
    ASSERT_NE(content.units(CEFRLevel::a1), nullptr);

    AppSettings::setValue("nativeLanguage", "de");
    VocabularyStore vocabulary(LearnLanguage::en);
    ASSERT_TRUE(quendal::testing::waitUntil([&] { return !vocabulary.isLoading(); }, 20000));
    ASSERT_TRUE(vocabulary.hasVocabulary());
    EXPECT_EQ(vocabulary.example(QStringLiteral("hello")), QStringLiteral("Hello! I'm Anna, your new neighbor."));
    EXPECT_EQ(vocabulary.translation(QStringLiteral("hello")), QStringLiteral("hallo"));
    EXPECT_TRUE(vocabulary.translatedCodes().contains(QStringLiteral("tr")));
}

// The sound topics' videos of the built package: listed, fetched only on request, and played
// by the app's player from where they were installed, picture and all.
TEST_F(BuiltPackageInstallTest, TheSoundVideosLoadOnRequestAndPlay)
{
    AppSettings::remove(QString::fromLatin1(PackageUrl::kSettingKey));
    qunsetenv(PackageUrl::kEnvironmentVariable);
    auto store = makeStore();
    store->checkThenStart(false, std::nullopt);
    ASSERT_TRUE(waitForState(*store, State::Case::ready, 60000)) << store->state().text().toStdString();
    quendal::testing::OffscreenView screen{QStringLiteral("package")};
    for (const char *id : {"laut-ue", "laut-ich"}) {
        SCOPED_TRACE(id);
        const std::optional<PackageManifest::File> entry = store->videoFile(QString::fromLatin1(id), QStringLiteral("de"));
        ASSERT_TRUE(entry);
        EXPECT_TRUE(store->videoUrl(QString::fromLatin1(id), QStringLiteral("de")).isEmpty()) << "not with the package";
        store->downloadVideo(*entry);
        ASSERT_TRUE(quendal::testing::waitUntil(
            [&] { return !store->videoUrl(QString::fromLatin1(id), QStringLiteral("de")).isEmpty() && store->videoProgress().empty(); },
            20000));
        const QUrl url = store->videoUrl(QString::fromLatin1(id), QStringLiteral("de"));

        QQuickItem *view = screen.show("VideoPlayerView", {{"url", url}});
        ASSERT_NE(view, nullptr);
        QObject *player = view->property("player").value<QObject *>();
        auto *sink = screen.item(QStringLiteral("video.output"))->property("videoSink").value<QVideoSink *>();
        ASSERT_TRUE(player && sink);
        QSize size;
        QObject::connect(sink, &QVideoSink::videoFrameChanged, view, [&](const QVideoFrame &frame) {
            if (frame.isValid())
                size = frame.size();
        });
        ASSERT_TRUE(quendal::testing::waitUntil([&] { return size.isValid() && player->property("position").toLongLong() > 1500; }, 15000))
            << "error: " << player->property("errorString").toString().toStdString();
        EXPECT_EQ(size, QSize(640, 360));
        EXPECT_GT(player->property("duration").toLongLong(), 6000);
    }
    EXPECT_EQ(store->downloadedVideoBytes(), QFileInfo(store->videoUrl("laut-ue", "de").toLocalFile()).size()
                                                 + QFileInfo(store->videoUrl("laut-ich", "de").toLocalFile()).size());
}

} // namespace
