/*
 * Exercises a ModelStore without a downloader or install steps: what construction reads from
 * settings and disk, which setters signal, how states print, and when a fetched manifest reaches
 * the cache. Settings and files live in a temporary environment, and SetUp points the manifest
 * address at a local package host before a test body runs. Tests write their files before building
 * a store, because construction reads them. The fetch helper hands a result back without adopting
 * it, so a test can look at the cache between the two steps.
 */
#include <chrono>
#include <optional>
#include <variant>

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "PackageTestSupport.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/package/ModelStore.h"
#include "app/package/PackageUrl.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using namespace std::chrono_literals;
using quendal::testing::HostedFile;
using quendal::testing::PackageHost;

namespace {

class ModelStoreFieldsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.isValid());
        env.settings().setValue(PackageUrl::kSettingKey, host.url("/manifest.json").toString());
    }

    ModelStore::Services services() { return {std::make_shared<TimerScheduler>(), 2s}; }

    // Turns the callback into a return value by waiting until it has filled the local optional. A
    // wait that runs out is recorded as a failure but does not end the test, and the optional
    // comes back empty.
    std::optional<ModelStore::FetchResult> fetch(ModelStore &store)
    {
        std::optional<ModelStore::FetchResult> result;
        store.fetchManifest([&](ModelStore::FetchResult r) { result = std::move(r); });
        EXPECT_TRUE(quendal::testing::waitUntil([&] { return result.has_value(); }));
        return result;
    }

    quendal::testing::TempAppEnvironment env;
    PackageHost host;
};

TEST_F(ModelStoreFieldsTest, ConstructionReadsTheRecordsTheCachedManifestAndPresence)
{
    env.settings().setValue(ModelStore::kCellularKey, true);
    ASSERT_TRUE(env.writeFile("Models/installed.json", "{\"version\":9}"));
    ASSERT_TRUE(env.writeFile("Models/manifest.json",
                              R"({"version":9,"files":[{"path":"voices.bin","url":"https://h/v","sha256":"ab","bytes":2}]})"));
    ASSERT_TRUE(env.writeFile("Models/PhonemeRecognizer.prepared.pt", "model"));
    ASSERT_TRUE(env.writeFile("Models/installed-de.json", "{\"version\":9}"));

    ModelStore store(env.settings(), LearnLanguage::de, services());
    // The state starts at checking although filesPresent already holds below: construction reads
    // the records but does not decide the state.
    EXPECT_EQ(store.state(), ModelStore::State::checking());
    EXPECT_EQ(store.installedVersion(), 9);
    ASSERT_TRUE(store.manifest());
    EXPECT_EQ(store.manifest()->files.size(), 1u);
    EXPECT_TRUE(store.filesPresent());
    EXPECT_TRUE(store.downloadAllowsCellular());
    EXPECT_TRUE(store.recompileAfterDownload());
    EXPECT_EQ(store.folder().root(), env.path("Models"));
    // The store is built for German and nothing in the test creates this folder, so construction
    // also prepares the folders of other learning languages.
    EXPECT_TRUE(QFileInfo(env.path("Models/fa")).isDir());
    EXPECT_EQ(store.requiredFiles().size(), 1u);
    // voices.bin is listed with 2 bytes and was never written to disk, so all of it is missing.
    EXPECT_EQ(store.missingBytes(), 2);

    ModelStore english(env.settings(), LearnLanguage::en, services());
    EXPECT_FALSE(english.filesPresent()); // German's marker is not English's
    // The only entry in the cached manifest names no learning language. It counts for the German
    // store and not for the English one, which therefore misses 0 bytes where German misses 2.
    EXPECT_TRUE(english.requiredFiles().empty());
    EXPECT_EQ(english.missingBytes(), 0);
}

TEST_F(ModelStoreFieldsTest, ObservedFieldsNotifyOnlyOnChangeButTheManifestAlways)
{
    ModelStore store(env.settings(), LearnLanguage::de, services());
    QSignalSpy state(&store, &ModelStore::stateChanged);
    QSignalSpy plan(&store, &ModelStore::downloadPlanChanged);
    QSignalSpy manifest(&store, &ModelStore::manifestChanged);
    // A new store is already checking, so this call changes nothing. Of the next three only 5 and
    // 6 are new values, which gives two state signals.
    store.setState(ModelStore::State::checking());
    store.setState(ModelStore::State::needsDownload(5));
    store.setState(ModelStore::State::needsDownload(5));
    store.setState(ModelStore::State::needsDownload(6));
    store.setPending({"a"});
    store.setPending({"a"});
    // The store holds no manifest yet, so neither call changes anything, and both still signal.
    store.setManifest(std::nullopt);
    store.setManifest(std::nullopt);
    EXPECT_EQ(state.count(), 2);
    EXPECT_EQ(plan.count(), 1);
    EXPECT_EQ(manifest.count(), 2);
}

TEST_F(ModelStoreFieldsTest, StateTextsNameThePayloadWithItsLabels)
{
    EXPECT_EQ(ModelStore::State::checking().text(), "checking");
    EXPECT_EQ(ModelStore::State::needsDownload(12).text(), "needsDownload(bytes: 12)");
    EXPECT_EQ(ModelStore::State::downloading(3, 9).text(), "downloading(received: 3, total: 9)");
    EXPECT_EQ(ModelStore::State::failed(PackageProblem::server(404), true).text(), "failed(server(404), canRetry: true)");
    EXPECT_EQ(ModelStore::State::failed(PackageProblem::noSpace(), false).text(), "failed(noSpace, canRetry: false)");
    EXPECT_EQ(ModelStore::State::compiling().text(), "compiling");
    EXPECT_EQ(ModelStore::State::ready().text(), "ready");
    // The download total is at least 1 and received never above it.
    EXPECT_EQ(ModelStore::State::downloading(5, 0), ModelStore::State::downloading(1, 1));
}

TEST_F(ModelStoreFieldsTest, TheFetchedManifestIsCachedOnlyWhenAdopted)
{
    // The host offers version 3 while the cache holds 5, so the two documents cannot be mistaken
    // for each other in the checks below.
    const QByteArray doc = quendal::testing::hostPackage(host, {HostedFile{"voices.bin", PackageHost::Response::ok("abc")}}, 3);
    const QByteArray held = R"({"version":5,"files":[]})";
    ASSERT_TRUE(env.writeFile("Models/manifest.json", held));
    ModelStore store(env.settings(), LearnLanguage::de, services());
    EXPECT_EQ(store.manifestUrl(), host.url("/manifest.json"));

    // A caller that keeps its newer manifest leaves the cache as it was.
    std::optional<ModelStore::FetchResult> result = fetch(store);
    ASSERT_TRUE(result && std::holds_alternative<ManifestFetcher::Fetched>(*result));
    EXPECT_EQ(env.readFile("Models/manifest.json"), held);
    EXPECT_EQ(store.manifest()->version, 5);

    // Adopting does not compare versions: 3 replaces 5 here. Whether a fetched manifest is wanted
    // is the caller's decision, taken before this call.
    store.adoptManifest(std::get<ManifestFetcher::Fetched>(*result));
    EXPECT_EQ(store.manifest()->version, 3);
    EXPECT_EQ(env.readFile("Models/manifest.json"), doc);
    EXPECT_EQ(store.missingBytes(), 3);
}

TEST_F(ModelStoreFieldsTest, FetchManifestReportsTheHostsProblems)
{
    ModelStore store(env.settings(), LearnLanguage::de, services());
    host.serve("/manifest.json", PackageHost::Response::withStatus(404));
    // std::get throws when the result holds a fetched manifest instead, so a fetch that wrongly
    // succeeds cannot pass.
    EXPECT_EQ(std::get<PackageProblem>(*fetch(store)), PackageProblem::server(404));
    // Valid JSON is not enough: a document without its file list is reported as damaged.
    host.serve("/manifest.json", PackageHost::Response::ok("{\"version\":1}"));
    EXPECT_EQ(std::get<PackageProblem>(*fetch(store)), PackageProblem::damaged());
    host.stop();
    EXPECT_EQ(std::get<PackageProblem>(*fetch(store)), PackageProblem::unreachable());
    EXPECT_FALSE(QFileInfo::exists(env.path("Models/manifest.json")));
}

} // namespace

TEST_F(ModelStoreFieldsTest, AStoreHandedAFolderKeepsItsPackageThere)
{
    const QString folder = env.path("Elsewhere/Models");
    ASSERT_TRUE(env.writeFile("Elsewhere/Models/installed.json", "{\"version\":4}"));
    ASSERT_TRUE(env.writeFile("Elsewhere/Models/PhonemeRecognizer.prepared.pt", "model"));
    ASSERT_TRUE(env.writeFile("Elsewhere/Models/installed-de.json", "{\"version\":4}"));

    ModelStore::Services handed = services();
    handed.folder = folder;
    ModelStore store(env.settings(), LearnLanguage::de, handed);
    EXPECT_EQ(store.folder().root(), folder);
    EXPECT_EQ(store.installedVersion(), 4);
    // No manifest is cached in this folder, so the installed record, the prepared model and the
    // German marker are enough for the files to count as present.
    EXPECT_TRUE(store.filesPresent());
    EXPECT_TRUE(QFileInfo(folder + "/en").isDir());
    EXPECT_FALSE(QFileInfo::exists(env.path("Models/en"))); // the app's folder is left alone
}
