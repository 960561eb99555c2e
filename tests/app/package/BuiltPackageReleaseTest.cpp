// The built package released for a package host: the package tool writes the release folder, a
// plain static web server on loopback serves it, and the real model store installs German, then
// English, then Persian from it, and takes a newer release as a silent update.
#include <algorithm>
#include <filesystem>
#include <map>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/foundation/time/SerialQueue.h"
#include "app/package/model/ModelLoader.h"
#include "app/package/model/ModelStoreLoading.h"
#include "support/FakePhonemeModel.h"
#include "support/StaticWebServer.h"
#include "tests/app/package/ModelStoreTestSupport.h"
#include "tests/app/package/model/ModelTestSupport.h"

using namespace quendal;
using namespace quendal::testing;
using State = ModelStore::State;

namespace {

constexpr char kReleaseFolder[] = "/releases/download/models-v1/";

// Runs the package tool; its output when it fails.
QString runBuilder(const QStringList &arguments)
{
    QProcess builder;
    builder.setProcessChannelMode(QProcess::MergedChannels);
    builder.start(QString::fromUtf8(QUENDAL_PACKAGE_BUILDER), arguments);
    if (!builder.waitForFinished(300'000) || builder.exitStatus() != QProcess::NormalExit || builder.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromUtf8(builder.readAll());
    return {};
}

class BuiltPackageReleaseTest : public ModelStoreFixture {
protected:
    void SetUp() override
    {
        ModelStoreFixture::SetUp();
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(QDir().mkpath(work.filePath(QStringLiteral("host"))));
        ASSERT_TRUE(server.start(work.filePath(QStringLiteral("host"))));
        env.settings().setValue(PackageUrl::kSettingKey,
                              server.base().resolved(QUrl(QStringLiteral("releases/download/models-v1/manifest.json"))).toString());
    }

    // A store of the language over a loader on the fake runtime, as the app starts one.
    void startStore(LearnLanguage language)
    {
        store.reset();
        loader = std::make_unique<ModelLoader>(PackageFolder(env.path("Models")), language, runtime, references, worker);
        store = makeStore(language, ModelStoreLoading::steps(*loader));
        ModelStoreLoading::bind(*store, *loader);
        checkAndWait(*store);
    }

    // The entries a learner of the language at A1 gets.
    static bool wanted(const PackageManifest::File &file, const QString &code)
    {
        const QString learn = file.learn.value_or(QStringLiteral("de"));
        return !file.optional.value_or(false) && file.level.value_or(QStringLiteral("A1")) == QLatin1String("A1")
            && (learn == code || learn == QLatin1String("all"));
    }

    QTemporaryDir work;
    StaticWebServer server;
    std::shared_ptr<FakeModelRuntime> runtime = std::make_shared<FakeModelRuntime>();
    FakeReferences references;
    SerialQueue worker{QStringLiteral("test.model")};
    std::unique_ptr<ModelLoader> loader;
    std::unique_ptr<ModelStore> store;
};

TEST_F(BuiltPackageReleaseTest, TheReleaseInstallsEveryLearningLanguageAndUpdatesSilently)
{
    const QString package = QFileInfo(PackageUrl::builtPackageManifest().toLocalFile()).absolutePath();
    const QString host = work.filePath(QStringLiteral("host"));
    ASSERT_EQ(runBuilder({"release", package, host, server.base().toString()}), QString());

    // Every file lies where its entry's address says, below the server's root.
    QFile manifestFile(host + QLatin1String(kReleaseFolder) + "manifest.json");
    ASSERT_TRUE(manifestFile.open(QIODevice::ReadOnly));
    const PackageManifest release = PackageManifest::decode(manifestFile.readAll());
    const PackageManifest built = PackageManifest::decode([&] {
        QFile f(PackageUrl::builtPackageManifest().toLocalFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }());
    // The fake runtime's model answers as wide as the package's vocabulary.
    QFile vocabulary(package + "/phoneme_vocab.json");
    ASSERT_TRUE(vocabulary.open(QIODevice::ReadOnly));
    runtime->row.assign(nlohmann::json::parse(vocabulary.readAll().toStdString()).size(), 0.0f);
    ASSERT_EQ(release.files.size(), built.files.size());
    for (std::size_t i = 0; i < release.files.size(); ++i) {
        const PackageManifest::File &file = release.files[i];
        EXPECT_EQ(file.url, server.base().toString() + QLatin1String(kReleaseFolder).mid(1) + file.path);
        EXPECT_EQ(file.sha256, built.files[i].sha256);
        EXPECT_EQ(QFileInfo(host + QUrl(file.url).path()).size(), file.bytes) << file.path.toStdString();
    }

    // German, then English, then Persian, each as the app starts it after the learner chose it;
    // what an earlier language installed stays.
    QStringList chosen;
    for (const LearnLanguage language : {LearnLanguage::de, LearnLanguage::en, LearnLanguage::fa}) {
        const QString code = language.rawValue();
        SCOPED_TRACE(code.toStdString());
        startStore(language);
        ASSERT_EQ(store->state().which(), State::Case::needsDownload) << store->state().text().toStdString();
        store->startDownload(false);
        ASSERT_TRUE(waitForState(*store, State::Case::ready, 60'000)) << store->state().text().toStdString();
        EXPECT_EQ(store->installedVersion(), release.version);
        EXPECT_TRUE(QFile::exists(env.path("Models/installed-" + code + ".json")));
        EXPECT_TRUE(env.logLines().contains("package " + code + ": installed"));
        chosen.append(code);
        for (const PackageManifest::File &file : release.files) {
            const bool expected = std::any_of(chosen.begin(), chosen.end(), [&](const QString &c) { return wanted(file, c); });
            EXPECT_EQ(store->isInstalled(file), expected) << file.path.toStdString();
        }
        if (language != LearnLanguage::de)
            EXPECT_TRUE(language.contentURL(QStringLiteral("units-A1"), env.path("Models")));
    }
    // The model serves all three: fetched once.
    EXPECT_EQ(server.getsOf(QLatin1String(kReleaseFolder) + "PhonemeRecognizer.pt"), 1);
    EXPECT_EQ(server.getsOf(QLatin1String(kReleaseFolder) + "fa/vocab.json"), 1);

    // A newer release with one changed file: made from the package with that file changed.
    const QString changedPackage = work.filePath(QStringLiteral("package-2"));
    const QString changed = QStringLiteral("fa/wordbank.json");
    for (const PackageManifest::File &file : built.files) {
        const std::filesystem::path target = (changedPackage + "/" + file.path).toStdString();
        std::filesystem::create_directories(target.parent_path());
        if (file.path != changed)
            std::filesystem::create_symlink((package + "/" + file.path).toStdString(), target);
    }
    QFile original(package + "/" + changed);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray newer = original.readAll() + "\n";
    {
        QFile out(changedPackage + "/" + changed);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(newer), newer.size());
    }
    const QString version = QString::number(release.version + 1);
    ASSERT_EQ(runBuilder({"manifest", changedPackage, version, "en", "fa"}), QString());
    ASSERT_EQ(runBuilder({"release", changedPackage, host, server.base().toString(), "--version", version}), QString());

    bool done = false;
    store->checkForUpdate(true, [&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    ASSERT_TRUE(waitUntil([&] { return !store->silentUpdate() && !loader->isBusy(); }, 60'000));
    EXPECT_FALSE(store->silentError());
    EXPECT_TRUE(env.logLines().contains(QStringLiteral("manifest %1 → %2: silent update, 1 files").arg(release.version).arg(version)));
    EXPECT_EQ(store->installedVersion(), release.version + 1);
    EXPECT_EQ(env.readFile("Models/" + changed), newer);
    EXPECT_TRUE(store->isInstalled(*store->manifest()->file(changed)));
    // Only the changed file came again.
    EXPECT_EQ(server.getsOf(QLatin1String(kReleaseFolder) + changed), 2);
    EXPECT_EQ(server.getsOf(QLatin1String(kReleaseFolder) + "fa/vocab.json"), 1);
    EXPECT_EQ(server.getsOf(QLatin1String(kReleaseFolder) + "PhonemeRecognizer.pt"), 1);
}

// The release refuses what the app would not download from, and a package whose files no longer
// match its manifest; nothing is written for either.
TEST_F(BuiltPackageReleaseTest, ARefusedReleaseWritesNothing)
{
    const QString package = QFileInfo(PackageUrl::builtPackageManifest().toLocalFile()).absolutePath();
    const QString out = work.filePath(QStringLiteral("refused"));
    EXPECT_TRUE(runBuilder({"release", package, out, "http://example.com/quendal/"}).contains("not one the app downloads from"));
    EXPECT_TRUE(runBuilder({"release", package, out, "ftp://127.0.0.1/"}).contains("not one the app downloads from"));

    const QString stale = work.filePath(QStringLiteral("stale"));
    ASSERT_TRUE(QDir().mkpath(stale));
    ASSERT_TRUE(QFile::copy(package + "/manifest.json", stale + "/manifest.json"));
    ASSERT_TRUE(QFile::copy(package + "/phoneme_vocab.json", stale + "/PhonemeRecognizer.pt"));
    EXPECT_TRUE(runBuilder({"release", stale, out, server.base().toString()}).contains("PhonemeRecognizer.pt changed since"));
    EXPECT_FALSE(QFile::exists(out + QLatin1String(kReleaseFolder) + "manifest.json"));
}

} // namespace
