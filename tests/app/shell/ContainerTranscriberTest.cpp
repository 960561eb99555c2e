// The container's transcriber over the package machinery, with a fake phoneme model runtime and
// a loopback package host: it loads nothing when made, its assets are the language package, it
// follows the package when that arrives by another way, and new package content keeps it.
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "ContainerTestSupport.h"
#include "app/audio/WavFile.h"
#include "app/package/ModelStore.h"
#include "app/package/Readiness.h"
#include "app/package/model/PhonemeVocabulary.h"
#include "app/shell/AppServices.h"
#include "app/shell/PackageMachinery.h"
#include "app/speech/PackageTranscriber.h"
#include "app/speech/UnsupportedTranscriber.h"
#include "support/FakePhonemeModel.h"
#include "support/QtPrinters.h"
#include "QuendalPaths.h"

using namespace quendal;
using namespace quendal::testing;
using Case = TranscriberState::Case;

namespace {

// An unreadable file gives an empty array, which SetUp turns into a failure.
QByteArray testData(const char *name)
{
    QFile file(QString::fromUtf8(QUENDAL_TEST_DATA_DIR) + QStringLiteral("/model/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The container is declared last and so destroyed first: its destructor waits for the thread pool
// while the runtime, the host and the temporary folder still exist.
class ContainerTranscriberTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QByteArray vocabulary = testData("phoneme_vocab.json");
        ASSERT_FALSE(vocabulary.isEmpty());
        hostPackage(host, {{QLatin1String(PackageFolder::kModelPackage), PackageHost::Response::ok("model")},
                           {QLatin1String(PhonemeVocabulary::kFileName), PackageHost::Response::ok(vocabulary)}});
        // Points the settings at the loopback host before a test makes its container.
        env.settings().setValue(QStringLiteral("packageManifestURL"), host.url(QStringLiteral("/manifest.json")).toString());
        // Takes the place of the recorded maker, so the store made here does not appear in
        // `order`. Its package folder is the same "Models" path that the downloader uses as its
        // state folder.
        container.makers.modelStore = [this] {
            return makeModelStore(env.settings(), LearnLanguage::current(env.settings()),
                                  PackageFolder(env.path(QStringLiteral("Models"))), runtime,
                                  container.network, container.downloader.get());
        };
    }

    // The pointer is borrowed from the container, and null when the container holds another kind
    // of transcriber.
    static PackageTranscriber *transcriberOf(const AppServices &services)
    {
        return dynamic_cast<PackageTranscriber *>(services.speech().get());
    }

    // Starts a refresh and waits for its callback; false means that the callback did not come
    // within the waiting time.
    bool refreshed(AppServices &services)
    {
        bool done = false;
        services.readiness()->refresh([&] { done = true; });
        return waitUntil([&] { return done; });
    }

    // Reads the capabilities as they stand and starts no refresh, so the result is only as fresh
    // as the last change.
    bool speechRecognition(const AppServices &services) const
    {
        return services.readiness()->capabilities().contains(LearnCapability::speechRecognition);
    }

    TempAppEnvironment env;
    PackageHost host;
    std::shared_ptr<FakeModelRuntime> runtime = std::make_shared<FakeModelRuntime>();
    ContainerMakers container{env};
};

} // namespace

TEST_F(ContainerTranscriberTest, InstallingTheAssetsDownloadsThePackageThenTranscribes)
{
    AppServices services(nullptr, container.makers);
    PackageTranscriber *speech = transcriberOf(services);
    ASSERT_NE(speech, nullptr);
    EXPECT_EQ(speech->state(), TranscriberState::unknown()) << "a new transcriber loads nothing";
    EXPECT_EQ(speech->locale(), "de-DE");

    ASSERT_TRUE(refreshed(services));
    // Only the refresh moves the state from unknown to needsDownload, which is why it comes before
    // the download.
    EXPECT_EQ(speech->state(), TranscriberState::needsDownload());
    EXPECT_FALSE(speechRecognition(services));

    std::vector<TranscriberState> seen;
    // Connected before the download starts, so that the first change is caught; it must be the
    // downloading state, not a jump to ready.
    QObject::connect(speech, &Transcriber::stateChanged, [&] { seen.push_back(speech->state()); });
    bool installed = false;
    speech->downloadAssets([&] { installed = true; });
    // Downloading and installing the package gets a longer limit than the other waits.
    ASSERT_TRUE(waitUntil([&] { return installed; }, 20000));
    EXPECT_EQ(services.models()->state(), ModelStoreState::ready()) << services.models()->state().text().toStdString();
    EXPECT_EQ(speech->state(), TranscriberState::ready());
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen.front().is(Case::downloading));
    EXPECT_TRUE(speechRecognition(services));

    // The loaded (fake) model runs on the model worker for a recorded file.
    const QString take = env.temporaryDir() + QStringLiteral("/take.wav");
    // 16000 samples of a constant 0.1 are enough for a file to read. The test asks that the run
    // ends without an error and does not look at a text.
    WavFile::write(take, std::vector<float>(16000, 0.1f));
    bool transcribed = false;
    speech->transcribe(take, [&] { transcribed = true; });
    ASSERT_TRUE(waitUntil([&] { return transcribed; }));
    // gtest evaluates the streamed message only on failure, so the error is dereferenced only when
    // there is one.
    EXPECT_FALSE(speech->lastError().has_value()) << speech->lastError()->debugText().toStdString();

    // New package content keeps the transcriber.
    AppServices next(&services, container.makers);
    // Comparing the pointers shows that the very same transcriber is kept, not a like one made
    // again.
    EXPECT_EQ(next.speech(), services.speech());
}

TEST_F(ContainerTranscriberTest, ThePackageArrivingOrGoingOtherwiseMovesAKnownState)
{
    AppServices services(nullptr, container.makers);
    PackageTranscriber *speech = transcriberOf(services);
    ASSERT_NE(speech, nullptr);
    ASSERT_TRUE(refreshed(services));
    // The state has to be known first: this test is about moving away from needsDownload without a
    // call to the transcriber.
    ASSERT_EQ(speech->state(), TranscriberState::needsDownload());

    // Requested from a package screen, not through the transcriber.
    services.readiness()->requestPackage(std::nullopt);
    // Waits on the transcriber's own state, since the request went to the readiness object and
    // gives no callback here.
    ASSERT_TRUE(waitUntil([&] { return speech->state().is(Case::ready); }, 20000))
        << services.models()->state().text().toStdString();
    EXPECT_TRUE(speechRecognition(services));

    bool deleted = false;
    services.models()->deletePackage([&] { deleted = true; });
    ASSERT_TRUE(waitUntil([&] { return deleted; }));
    // Read without a further wait, so the transcriber must have followed by the time the deletion
    // reports back.
    EXPECT_EQ(speech->state(), TranscriberState::needsDownload());
    EXPECT_FALSE(speechRecognition(services));
}

TEST_F(ContainerTranscriberTest, AStoreWithoutAModelRuntimeHasNoRecognition)
{
    // Differs from the fixture's maker only in the null runtime. It must be set before the
    // container is made.
    container.makers.modelStore = [this] {
        return makeModelStore(env.settings(), LearnLanguage::current(env.settings()),
                              PackageFolder(env.path(QStringLiteral("Models"))), nullptr,
                              container.network, container.downloader.get());
    };
    AppServices services(nullptr, container.makers);
    EXPECT_NE(dynamic_cast<UnsupportedTranscriber *>(services.speech().get()), nullptr);
    ASSERT_TRUE(refreshed(services));
    // Checked after a refresh, to show that refreshing does not turn the state into needsDownload.
    EXPECT_EQ(services.speech()->state(), TranscriberState::unsupported());
}
