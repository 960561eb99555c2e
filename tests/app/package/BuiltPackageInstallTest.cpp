#include <QFileInfo>
#include <QQuickItem>
#include <QVideoFrame>
#include <QVideoSink>
#include <gtest/gtest.h>

#include "ModelStoreTestSupport.h"
#include "support/OffscreenView.h"

using namespace quendal;
using State = ModelStore::State;

namespace {

class BuiltPackageInstallTest : public quendal::testing::ModelStoreFixture {};

// A fresh start without a configured address and without network installs the package the build
// made: the manifest and every file come from the build folder through file: addresses.
TEST_F(BuiltPackageInstallTest, AFreshStartInstallsThePackageTheBuildMade)
{
    env.settings().remove(QString::fromLatin1(PackageUrl::kSettingKey));
    qunsetenv(PackageUrl::kEnvironmentVariable);
    ASSERT_EQ(PackageUrl::manifestUrl(env.settings()), PackageUrl::builtPackageManifest());
    ASSERT_TRUE(QFileInfo::exists(PackageUrl::builtPackageManifest().toLocalFile()));

    auto store = makeStore();
    store->checkThenStart(false, std::nullopt);
    ASSERT_TRUE(waitForState(*store, State::Case::ready, 60000)) << store->state().text().toStdString();
    ASSERT_TRUE(store->manifest());
    int installed = 0;
    for (const PackageManifest::File &file : store->manifest()->files) {
        // An A1 learner of German gets German's files and the model, but not the A2 sentences
        // nor the videos, which load on request.
        const QString learn = file.learn.value_or(QStringLiteral("de"));
        const bool wanted = !file.optional.value_or(false) && file.level.value_or(QStringLiteral("A1")) == QLatin1String("A1")
                         && (learn == QLatin1String("de") || learn == QLatin1String("all"));
        EXPECT_EQ(store->isInstalled(file), wanted) << file.path.toStdString();
        installed += wanted ? 1 : 0;
    }
    EXPECT_GE(installed, 8);
}

// English or Persian chosen on a fresh start installs from the built package too, with no
// network: the model and that language's folder, whose content the app then finds.
TEST_F(BuiltPackageInstallTest, AFreshStartInAFurtherLanguageInstallsItsFolderFromThePackageTheBuildMade)
{
    env.settings().remove(QString::fromLatin1(PackageUrl::kSettingKey));
    qunsetenv(PackageUrl::kEnvironmentVariable);
    // One after the other, as a learner who changes the language: what the first installed stays.
    QStringList chosen;
    for (const LearnLanguage language : {LearnLanguage::en, LearnLanguage::fa}) {
        const QString code = language.rawValue();
        SCOPED_TRACE(code.toStdString());
        chosen.append(code);
        auto store = makeStore(language);
        store->checkThenStart(false, std::nullopt);
        ASSERT_TRUE(waitForState(*store, State::Case::ready, 60000)) << store->state().text().toStdString();
        ASSERT_TRUE(store->manifest());
        int own = 0;
        for (const PackageManifest::File &file : store->manifest()->files) {
            const QString learn = file.learn.value_or(QStringLiteral("de"));
            const bool wanted = !file.optional.value_or(false) && file.level.value_or(QStringLiteral("A1")) == QLatin1String("A1")
                             && (chosen.contains(learn) || learn == QLatin1String("all"));
            EXPECT_EQ(store->isInstalled(file), wanted) << file.path.toStdString();
            own += learn == code && wanted ? 1 : 0;
        }
        EXPECT_GT(own, 30);
        // The content store's files, where the learning language looks for them.
        for (const char *name : {"vocab", "wordbank", "grammar-index", "units-A1", "builtin-patterns"})
            EXPECT_TRUE(language.contentURL(QString::fromLatin1(name), env.path("Models"))) << name;
        EXPECT_FALSE(language.contentURL(QStringLiteral("units-A2"), env.path("Models"))) << "A2 comes with the level";
        EXPECT_TRUE(QFileInfo::exists(env.path("Models/" + code + "/references.json")));
        EXPECT_TRUE(QFileInfo::exists(env.path("Models/" + code + "/sentences-A1.bin")));
    }
}

// The sound topics' videos of the built package: listed, fetched only on request, and played
// by the app's player from where they were installed, picture and all.
TEST_F(BuiltPackageInstallTest, TheSoundVideosLoadOnRequestAndPlay)
{
    env.settings().remove(QString::fromLatin1(PackageUrl::kSettingKey));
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
