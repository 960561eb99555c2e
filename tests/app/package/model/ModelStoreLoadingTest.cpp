// The model store driven by a loader on the fake runtime: its states, fields and onInstalled.
#include <gtest/gtest.h>

#include <QFile>

#include "app/foundation/time/Scheduler.h"
#include "app/foundation/time/SerialQueue.h"
#include "app/package/ModelStore.h"
#include "support/FakePhonemeModel.h"
#include "app/package/model/ModelLoader.h"
#include "app/package/model/ModelStoreLoading.h"
#include "app/package/model/PhonemeVocabulary.h"
#include "tests/app/package/PackageTestSupport.h"
#include "tests/app/package/model/ModelTestSupport.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempAppEnvironment.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;

namespace {

// Stands in where the loader needs a source of references but no test looks at them.
class NoReferences final : public ReferenceSource {
public:
    void load(const QString &) override {}
    int clipCount() const override { return 0; }
};

// Joins a real store and a real loader over the fake runtime and records what the store makes of
// the loader's signals.
class ModelStoreLoadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.redirectResources();
        QFile vocabulary(modelData(QLatin1String(PhonemeVocabulary::kFileName)));
        ASSERT_TRUE(vocabulary.open(QIODevice::ReadOnly));
        ASSERT_TRUE(env.writeFile(QStringLiteral("Models/") + PhonemeVocabulary::kFileName, vocabulary.readAll()));
        ASSERT_TRUE(env.writeFile(QStringLiteral("Models/") + PackageFolder::kModelPackage, "model"));
        // The binding carries the loader's signals into the store; the tests then watch the
        // store's own signal and callback.
        ModelStoreLoading::bind(store, loader);
        QObject::connect(&store, &ModelStore::stateChanged, [this] { states.append(store.state().text()); });
        store.onInstalled = [this] { ++installs; };
    }

    // Runs the step that follows a download and returns when the loader is idle. The callback
    // counts how often the step reports the end of a silent update.
    void compile()
    {
        ModelStoreLoading::compile(store, loader, [this] { ++silentFinishes; });
        ASSERT_TRUE(waitUntil([this] { return !loader.isBusy(); }));
    }

    TempAppEnvironment env;
    // The store comes before the loader because the loader takes its folder from it. The loader is
    // declared after all it refers to, so it is destroyed before them.
    ModelStore store{env.settings(), LearnLanguage::de, ModelStore::Services{std::make_shared<TimerScheduler>(), 2s}};
    std::shared_ptr<FakeModelRuntime> runtime = std::make_shared<FakeModelRuntime>();
    NoReferences references;
    SerialQueue worker{QStringLiteral("test.model")};
    ModelLoader loader{store.folder(), LearnLanguage::de, runtime, references, worker};
    QStringList states;
    int installs = 0;
    int silentFinishes = 0;
};

// The version alone is set: the tests install whatever SetUp wrote, without a list of files.
PackageManifest manifest(qint64 version)
{
    PackageManifest m;
    m.version = version;
    return m;
}

} // namespace

// The version recorded at the end is that of the manifest, which therefore has to be set before
// compile.
TEST_F(ModelStoreLoadingTest, AnInstallationTakesTheStoreThroughCompilingToReady)
{
    store.setManifest(manifest(5));
    compile();
    EXPECT_EQ(states, (QStringList{"compiling", "ready"}));
    EXPECT_EQ(store.installedVersion(), 5);
    EXPECT_TRUE(store.filesPresent());
    ASSERT_TRUE(store.classMap());
    // Compares pointers: the store shares the loader's class map instead of reading its own.
    EXPECT_EQ(store.classMap(), loader.classMap());
    EXPECT_EQ(installs, 1);
    EXPECT_EQ(runtime->preparedClassCounts.size(), 1u);

    bool answer = false;
    loader.reloadCPUOnly([&](bool ok) { answer = ok; });
    ASSERT_TRUE(waitUntil([this] { return !loader.isBusy(); }));
    EXPECT_TRUE(answer);
    EXPECT_TRUE(store.cpuOnly());
    // A reload is no installation.
    EXPECT_EQ(installs, 1);
}

// A refused model leaves the store as if nothing were installed: version 0, files not present and
// no call of onInstalled, but with a retry offered.
TEST_F(ModelStoreLoadingTest, AFailedPreparationIsARetryableFailureWithoutInstalling)
{
    store.setManifest(manifest(5));
    runtime->prepareFailure = "output [50, 6] is not of rank 3 [1, T, C]";
    compile();
    EXPECT_EQ(states, (QStringList{"compiling", "failed(prepare, canRetry: true)"}));
    EXPECT_FALSE(store.filesPresent());
    EXPECT_EQ(store.installedVersion(), 0);
    EXPECT_EQ(installs, 0);
}

TEST_F(ModelStoreLoadingTest, APreparationShortOfStorageIsTheNoSpaceProblem)
{
    store.setManifest(manifest(5));
    // The text before the first colon makes the difference: "not enough storage" becomes noSpace,
    // while the refusal in the previous test became prepare.
    runtime->prepareFailure = "not enough storage: writing the prepared model: No space left on device";
    compile();
    EXPECT_EQ(states, (QStringList{"compiling", "failed(noSpace, canRetry: true)"}));
    EXPECT_FALSE(store.filesPresent());
}

// Neither call may reach the runtime or change the state: the first has no manifest to take a
// version from, the second meets a running silent update.
TEST_F(ModelStoreLoadingTest, NothingIsCompiledWithoutAManifestOrDuringASilentUpdate)
{
    compile();
    store.setManifest(manifest(5));
    store.setSilentUpdate(true);
    compile();
    // Of the two calls exactly one reports an end to its callback.
    EXPECT_EQ(silentFinishes, 1);
    EXPECT_TRUE(states.isEmpty());
    EXPECT_TRUE(runtime->preparedClassCounts.empty());
    EXPECT_TRUE(runtime->loadedUnits.empty());
}
