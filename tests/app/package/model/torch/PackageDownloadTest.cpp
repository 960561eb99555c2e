// A whole package from the loopback host to a loaded model, with the real model runtime: the
// tiny TorchScript model, its vocabulary, a lexicon and sentence files per level.
#include <QFile>
#include <gtest/gtest.h>

#include "app/foundation/time/SerialQueue.h"
#include "app/package/model/ModelLoader.h"
#include "app/package/model/ModelStoreLoading.h"
#include "app/package/model/torch/TorchModelRuntime.h"
#include "tests/app/package/ModelStoreTestSupport.h"
#include "tests/app/package/model/ModelTestSupport.h"
#include "tests/support/QtPrinters.h"

using namespace quendal;
using namespace quendal::testing;
using State = ModelStore::State;

namespace {

QByteArray dataFile(const QString &name)
{
    QFile file(modelData(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PackageDownloadTest : public ModelStoreFixture {
protected:
    void SetUp() override
    {
        ModelStoreFixture::SetUp();
        env.redirectResources(); // no built-in lexicon: the package's is used
        ASSERT_FALSE(dataFile("tiny.pt").isEmpty());
    }

    std::vector<HostedFile> package()
    {
        auto level = [](const char *path, const QByteArray &body, const char *code) {
            return HostedFile{path, PackageHost::Response::ok(body), QString(code)};
        };
        return {
            // Slow enough for a level to join while it runs.
            HostedFile{"PhonemeRecognizer.pt", PackageHost::Response::ok(dataFile("tiny.pt")).slow(20, 16 * 1024)},
            HostedFile{"phoneme_vocab.json", PackageHost::Response::ok(dataFile("phoneme_vocab.json"))},
            HostedFile{"lexicon_de.json",
                       PackageHost::Response::ok(R"({"words": {"tasse": ["t", "a", "s", "ə"], "nass": ["n", "a", "s"]}})")},
            level("sentences/A1.json", R"({"level": "A1"})", "A1"),
            level("sentences/A2.json", R"({"level": "A2"})", "A2"),
            level("sentences/B1.json", R"({"level": "B1"})", "B1"),
        };
    }

    FakeReferences references;
    SerialQueue worker{QStringLiteral("test.model")};
    ModelLoader loader{PackageFolder(env.path("Models")), LearnLanguage::de, std::make_shared<TorchModelRuntime>(),
                       references, worker};
};

TEST_F(PackageDownloadTest, TheDemoPackageDownloadsToAPreparedLoadedModelAndALevelJoinsOnTheWay)
{
    hostPackage(host, package(), 4);
    auto store = makeStore(LearnLanguage::de, ModelStoreLoading::steps(loader));
    ModelStoreLoading::bind(*store, loader);
    int installs = 0;
    store->onInstalled = [&] { ++installs; };

    checkAndWait(*store);
    ASSERT_EQ(store->state().which(), State::Case::needsDownload) << store->state().text().toStdString();
    store->startDownload(false);
    ASSERT_TRUE(store->state().is(State::Case::downloading));
    EXPECT_EQ(store->pending().size(), 4u);

    // The learner moves from A1 to A2 while the model is still arriving.
    env.settings().setValue(QStringLiteral("learnerLevel"), QStringLiteral("A2"));
    store->ensureLevel(QStringLiteral("A2"));
    EXPECT_TRUE(store->pending().contains("sentences/A2.json"));
    EXPECT_TRUE(env.logLines().contains("level A2: 1 files join the running download"));

    ASSERT_TRUE(waitForState(*store, State::Case::ready, 60000)) << store->state().text().toStdString();
    EXPECT_EQ(installs, 1);
    EXPECT_TRUE(store->filesPresent());
    EXPECT_EQ(store->installedVersion(), 4);
    EXPECT_EQ(env.readFile("Models/installed-de.json"), R"({"version":4})");
    EXPECT_TRUE(QFile::exists(env.path("Models/PhonemeRecognizer.prepared.pt")));
    ASSERT_TRUE(loader.model());
    ASSERT_TRUE(store->classMap());
    EXPECT_EQ(store->classMap()->names, (std::vector<std::string>{"a", "n", "s", "t", "ə"}));
    ASSERT_TRUE(store->lexicon());
    EXPECT_EQ(store->lexicon()->words.size(), 2u);
    EXPECT_TRUE(env.logLines().contains("model loaded (all), lexicon 2 words, references 2"));
    EXPECT_TRUE(env.logLines().contains("package de: installed"));

    // Both levels arrived; the unwanted one was never asked for.
    for (const HostedFile &f : package())
        EXPECT_EQ(store->isInstalled(*store->manifest()->file(f.path)), f.level != QStringLiteral("B1")) << f.path.toStdString();
    EXPECT_TRUE(host.requestsFor("/files/sentences/B1.json").isEmpty());

    // The loaded model runs: a second of silence gives frames of the vocabulary's width.
    const PhonemeScoring::Logits logits = loader.model()->run(silence());
    ASSERT_EQ(logits.size(), 50u);
    EXPECT_EQ(logits.front().size(), 6u);
}

} // namespace
