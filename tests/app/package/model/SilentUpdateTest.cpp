// Keeping an installed package current: the hourly gate, manifests of the same, an older or a
// newer version, the silent download and its end, and a model update whose model and
// vocabulary must always come from one version — against the package host double, with the
// model loader on the fake runtime and the store's timers and clock in virtual time.
#include <atomic>
#include <future>

#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "app/foundation/time/SerialQueue.h"
#include "app/package/model/ModelLoader.h"
#include "app/package/model/ModelStoreLoading.h"
#include "app/package/model/PreparedModelMark.h"
#include "support/FakePhonemeModel.h"
#include "tests/app/package/ModelStoreTestSupport.h"
#include "tests/app/package/model/ModelTestSupport.h"
#include "tests/support/QtPrinters.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;
using State = ModelStore::State;

namespace {

// The two vocabularies differ in one token, so the width of a class map gives away its version:
// "<pad>" is not counted, which leaves 2 classes for the first and 3 for the second.
const QByteArray kVocabulary1 = R"({"<pad>": 0, "a": 1, "s": 2})";
const QByteArray kVocabulary2 = R"({"<pad>": 0, "a": 1, "s": 2, "t": 3})";
const QByteArray kLexicon = R"({"words": {"tasse": ["t", "a", "s", "ə"], "nass": ["n", "a", "s"]}})";

// Lets a store update itself from a local package host, with start standing for a new process. The
// pairs of model and class map the loader held on the way are collected, because a mix of two
// versions could last for a moment and be gone at the end.
class SilentUpdateTest : public ModelStoreFixture {
protected:
    void SetUp() override
    {
        ModelStoreFixture::SetUp();
        env.redirectResources(); // no built-in lexicon: the package's is used
        // The time is created before any store, since start hands it to the loader too when a
        // deadline is set.
        storeTime = std::make_shared<VirtualTime>();
    }

    void TearDown() override
    {
        // The store was given steps that refer to the loader, so it has to go first.
        store.reset();
        loader.reset();
    }

    // The model must stay the first entry: installed takes files[0] as the content of the prepared
    // model.
    static std::vector<HostedFile> package(const QByteArray &model, const QByteArray &vocabulary)
    {
        return {HostedFile{"PhonemeRecognizer.pt", PackageHost::Response::ok(model)},
                HostedFile{"phoneme_vocab.json", PackageHost::Response::ok(vocabulary)},
                HostedFile{"sentences/A1.json", PackageHost::Response::ok("a1"), QString("A1")}};
    }

    // The package of `version` installed as a normal installation leaves it, its manifest held.
    void installed(const std::vector<HostedFile> &files, qint64 version)
    {
        // hostPackage also puts the package on the host and returns its manifest, so the held
        // manifest and the hosted one agree until a test hosts another.
        ASSERT_TRUE(env.writeFile("Models/manifest.json", hostPackage(host, files, version)));
        for (const HostedFile &f : files) {
            ASSERT_TRUE(env.writeFile("Models/" + f.path, f.response.body.bytes));
            // Each file gets its hash beside it, as a finished download would leave it; an update
            // then counts the file as present while the manifest names the same hash.
            ASSERT_TRUE(env.writeFile("Models/" + f.path + ".sha256", f.response.body.sha256().toLatin1()));
        }
        // The prepared model has the bytes of the package model, which is also what the fake
        // runtime produces, so the loaded name tells the version.
        ASSERT_TRUE(env.writeFile("Models/PhonemeRecognizer.prepared.pt", files[0].response.body.bytes));
        const QByteArray record = QStringLiteral(R"({"version":%1})").arg(version).toUtf8();
        ASSERT_TRUE(env.writeFile("Models/installed.json", record));
        ASSERT_TRUE(env.writeFile("Models/installed-de.json", record));
    }

    // A new process: a loader and a store started as the app starts them, the check run.
    void start()
    {
        // The old store goes before its loader is replaced below, because its steps refer to that
        // loader.
        store.reset();
        loader = prepareDeadline ? std::make_unique<ModelLoader>(PackageFolder(env.path("Models")), LearnLanguage::de, runtime,
                                                                  references, worker, nullptr, storeTime, *prepareDeadline)
                                 : std::make_unique<ModelLoader>(PackageFolder(env.path("Models")), LearnLanguage::de, runtime,
                                                                  references, worker);
        // Connected before the store's check starts the first load, so that pairs holds the very
        // first combination as well.
        QObject::connect(loader.get(), &ModelLoader::modelChanged, [this] { notePair(); });
        QObject::connect(loader.get(), &ModelLoader::classMapChanged, [this] { notePair(); });
        store = makeStore(LearnLanguage::de, ModelStoreLoading::steps(*loader));
        ModelStoreLoading::bind(*store, *loader);
        store->onInstalled = [this] { ++installs; };
        // Runs the start check, which loads the installed model and may itself begin an update.
        checkAndWait(*store);
        ASSERT_TRUE(waitUntil([this] { return !loader->isBusy(); }));
    }

    // What the loader holds after every change that alters it: the model's source and the
    // class map's width.
    void notePair()
    {
        // At the first load one of the two can arrive before the other; half a pair is not
        // recorded.
        if (!loader->model() || !loader->classMap())
            return;
        const QString pair = QStringLiteral("%1 / %2 classes").arg(loadedModel()).arg(loader->classMap()->names.size());
        // Both signals can report the same pair, so repetitions are dropped. A mixture such as
        // "model v1 / 3 classes" differs from its neighbours and would stay in the list.
        if (pairs.isEmpty() || pairs.last() != pair)
            pairs.append(pair);
    }

    // The callback marks the end of the check itself; a download or preparation it started may go
    // on, which waitForSilentEnd covers.
    void checkForUpdateAndWait(bool force)
    {
        bool done = false;
        store->checkForUpdate(force, [&] { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }

    bool waitForSilentEnd()
    {
        // Both conditions are needed: the store can have finished its update while the loader
        // still has a request open.
        return waitUntil([this] { return !store->silentUpdate() && !loader->isBusy(); }, 20000);
    }

    // Version 1 installed and loaded, then version 2's model fails to prepare with `failure`.
    void failUpdatePreparation(const std::string &failure)
    {
        installed(package("model v1", kVocabulary1), 1);
        start();
        // Hosted after the start, so that the first start finds version 1 complete and the forced
        // check finds version 2.
        hostPackage(host, package("model v2", kVocabulary2), 2);
        runtime->prepareFailure = failure;
        checkForUpdateAndWait(true);
        ASSERT_TRUE(waitForSilentEnd());
    }

    QString loadedModel() const { return QString::fromStdString(static_cast<const FakePhonemeModel &>(*loader->model()).name); }

    std::shared_ptr<FakeModelRuntime> runtime = std::make_shared<FakeModelRuntime>();
    FakeReferences references;
    SerialQueue worker{QStringLiteral("test.model")};
    std::unique_ptr<ModelLoader> loader;
    std::unique_ptr<ModelStore> store;
    // Set: the loaders' preparations are given up after this long in the store's virtual time.
    std::optional<Scheduler::Duration> prepareDeadline;
    QStringList pairs;
    int installs = 0;
};

// The steps of this store merely write down their names, so the number of calls shows when an
// update would run.
TEST_F(SilentUpdateTest, AnUpdateCheckRunsHourlyWhileReadyOrWhenForced)
{
    auto recording = makeStore();
    recording->setState(State::ready());
    recording->checkForUpdate(false);
    EXPECT_EQ(calls, std::vector<std::string>{"runSilentUpdate"});
    EXPECT_EQ(recording->lastUpdateCheck(), storeTime->now());

    storeTime->advance(3600s);
    // Exactly 3600 s after the last check is still too early; one second more, 3601, lets the next
    // one through.
    recording->checkForUpdate(false);
    EXPECT_EQ(calls.size(), 1u);
    storeTime->advance(1s);
    recording->checkForUpdate(false);
    EXPECT_EQ(calls.size(), 2u);
    storeTime->advance(1s);
    // A forced check ignores the hour, here one second after the last, and still counts as the
    // latest check.
    recording->checkForUpdate(true);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(recording->lastUpdateCheck(), storeTime->now());

    // In a state other than ready the store starts no update, whether it is forced or more than an
    // hour has passed.
    for (const State &state : {State::needsDownload(5), State::downloading(1, 5), State::compiling(),
                               State::failed(PackageProblem::offline(), true)}) {
        recording->setState(state);
        recording->checkForUpdate(true);
        storeTime->advance(2h);
        recording->checkForUpdate(false);
    }
    EXPECT_EQ(calls.size(), 3u);
}

// The older manifest carries a file that the held one lacks, so adopting it would show in three
// places: the version, the number of files and a request for the extra file.
TEST_F(SilentUpdateTest, AnOlderManifestIsNeitherAdoptedNorCached)
{
    installed(package("model v1", kVocabulary1), 3);
    const QByteArray held = env.readFile("Models/manifest.json");
    start();
    ASSERT_EQ(store->state(), State::ready());
    std::vector<HostedFile> older = package("model v1", kVocabulary1);
    older.push_back(HostedFile{"voices/extra.bin", PackageHost::Response::ok("extra")});
    hostPackage(host, older, 2);

    checkForUpdateAndWait(true);
    EXPECT_EQ(store->manifest()->version, 3);
    EXPECT_EQ(store->manifest()->files.size(), 3u);
    // The cached manifest is compared byte for byte, since adoption would also rewrite the file.
    EXPECT_EQ(env.readFile("Models/manifest.json"), held);
    EXPECT_FALSE(store->silentUpdate());
    EXPECT_TRUE(host.requestsFor("/files/voices/extra.bin").isEmpty());
    EXPECT_EQ(env.readFile("Models/installed.json"), R"({"version":3})");
}

// The same version with one more file counts as an update. It runs beside the ready state and must
// not use mobile data, even though the learner allowed that for an earlier download.
TEST_F(SilentUpdateTest, AChangedFileListOfTheSameVersionDownloadsSilentlyWithoutCellularAndReloadsTheContent)
{
    installed(package("model v1", kVocabulary1), 2);
    env.settings().setValue(ModelStore::kCellularKey, true);
    start();
    ASSERT_EQ(store->state(), State::ready());
    EXPECT_FALSE(store->lexicon());
    const int referenceLoads = int(references.loadedFrom.size());
    std::vector<HostedFile> changed = package("model v1", kVocabulary1);
    changed.push_back(HostedFile{"lexicon_de.json", PackageHost::Response::ok(kLexicon)});
    hostPackage(host, changed, 2);
    // Retry counts of an earlier update, which a new one has to clear.
    store->setSilentRetries({{"old.bin", 2}});
    // Watches from here on, so the changes of the start are left out and the count must stay 0.
    QSignalSpy states(store.get(), &ModelStore::stateChanged);

    network.apply(NetworkMonitor::Kind::cellular);
    checkForUpdateAndWait(true);
    // One file of four: the hashes of the other three already match the new manifest.
    EXPECT_TRUE(env.logLines().contains("manifest 2 → 2: silent update, 1 files"));
    EXPECT_TRUE(store->silentUpdate());
    EXPECT_TRUE(store->silentRetries().empty());
    EXPECT_FALSE(env.settings().value(ModelStore::kCellularKey).toBool());
    // The file is held back, not failed: it waits for a connection that is allowed.
    EXPECT_EQ(store->heldPaths(), QStringList{"lexicon_de.json"});
    // Gives a wrongly started download time to reach the host before the next line looks for its
    // request.
    quendal::testing::spin(100);
    EXPECT_TRUE(host.requestsFor("/files/lexicon_de.json").isEmpty());

    // The change of network is enough to let the held file go; no further check is needed.
    network.apply(NetworkMonitor::Kind::wifi);
    ASSERT_TRUE(waitForSilentEnd());
    EXPECT_FALSE(store->silentProgress());
    EXPECT_FALSE(store->silentError());
    EXPECT_EQ(states.count(), 0);
    EXPECT_EQ(installs, 0);
    ASSERT_TRUE(store->lexicon());
    EXPECT_EQ(store->lexicon()->words.size(), 2u);
    // The content was read again once, without the model being prepared.
    EXPECT_EQ(int(references.loadedFrom.size()), referenceLoads + 1);
    EXPECT_TRUE(env.logLines().contains("silent update done, references 2"));
    EXPECT_EQ(env.readFile("Models/installed.json"), R"({"version":2})");
    // Nothing of the model was downloaded: nothing was prepared.
    EXPECT_TRUE(runtime->preparedClassCounts.empty());
}

// With nothing missing, an update may record its version without a download; that must not happen
// for a version the store declined because it holds a newer manifest.
TEST_F(SilentUpdateTest, AVersionThatIsNotAdoptedIsNotRecordedAsInstalled)
{
    // Installed 1, manifest 3 held, the host offers 2 with nothing missing: 2 is not in use.
    installed(package("model v1", kVocabulary1), 3);
    ASSERT_TRUE(env.writeFile("Models/installed.json", R"({"version":1})"));
    hostPackage(host, package("model v1", kVocabulary1), 2);
    start(); // its check runs an update
    ASSERT_EQ(store->state(), State::ready());
    checkForUpdateAndWait(true);
    EXPECT_EQ(store->manifest()->version, 3);
    EXPECT_EQ(env.readFile("Models/installed.json"), R"({"version":1})");
}

// The files of version 5 have the hashes already on disk, so there is nothing to download and the
// record alone moves from 1 to 5.
TEST_F(SilentUpdateTest, ANewerVersionWithNothingMissingRewritesOnlyTheVersion)
{
    installed(package("model v1", kVocabulary1), 1);
    start();
    hostPackage(host, package("model v1", kVocabulary1), 5);
    checkForUpdateAndWait(false);
    EXPECT_EQ(store->installedVersion(), 5);
    EXPECT_EQ(env.readFile("Models/installed.json"), R"({"version":5})");
    // The record of the language keeps the version of its own installation; the update rewrites
    // the record of the package alone.
    EXPECT_EQ(env.readFile("Models/installed-de.json"), R"({"version":1})");
    EXPECT_FALSE(store->silentUpdate());
    // The comma matters: it matches the line that announces a download, and none was needed.
    EXPECT_FALSE(env.logLines().join('\n').contains("silent update,"));

    // Without a manifest from the host nothing else happens.
    host.stop();
    checkForUpdateAndWait(true);
    EXPECT_TRUE(env.logLines().contains("manifest: could not fetch for silent update"));
    // A host that cannot be reached is no error for the learner, since the installed package keeps
    // working.
    EXPECT_FALSE(store->silentError());
    EXPECT_EQ(store->installedVersion(), 5);
}

TEST_F(SilentUpdateTest, MissingFilesWaitWhileTheStoreIsNotReadyOrAnUpdateRuns)
{
    installed(package("model v1", kVocabulary1), 1);
    start();
    std::vector<HostedFile> changed = package("model v1", kVocabulary1);
    changed.push_back(HostedFile{"voices/extra.bin", PackageHost::Response::ok("extra")});
    hostPackage(host, changed, 2);
    // Each round has one obstacle: first an update already running in a ready store, then no
    // update but a failed state.
    for (bool running : {true, false}) {
        store->setSilentUpdate(running);
        store->setState(running ? State::ready() : State::failed(PackageProblem::prepare(), true));
        bool done = false;
        // Called directly, because checkForUpdate would not get this far in the failed state.
        store->runSilentUpdate([&] { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
        EXPECT_EQ(store->manifest()->version, 2); // adopted all the same
        EXPECT_TRUE(store->pending().empty());
        EXPECT_TRUE(host.requestsFor("/files/voices/extra.bin").isEmpty());
    }
}

// The model and its vocabulary change together in version 2, so the loader must go from one
// complete pair to the other.
TEST_F(SilentUpdateTest, ASilentModelUpdateSwapsModelAndClassMapTogether)
{
    installed(package("model v1", kVocabulary1), 1);
    start();
    ASSERT_EQ(store->state(), State::ready());
    EXPECT_EQ(pairs, QStringList{"model v1 / 2 classes"});
    hostPackage(host, package("model v2", kVocabulary2), 2);
    QSignalSpy states(store.get(), &ModelStore::stateChanged);

    checkForUpdateAndWait(true);
    // Two files, the model and the vocabulary; the sentences are the same in both versions.
    EXPECT_TRUE(env.logLines().contains("manifest 1 → 2: silent update, 2 files"));
    ASSERT_TRUE(waitForSilentEnd());
    EXPECT_EQ(loadedModel(), "model v2");
    EXPECT_EQ(store->classMap()->names, (std::vector<std::string>{"a", "s", "t"}));
    // Exactly two entries: neither the old model with three classes nor the new one with two was
    // held in between.
    EXPECT_EQ(pairs, (QStringList{"model v1 / 2 classes", "model v2 / 3 classes"}));
    EXPECT_EQ(env.readFile("Models/PhonemeRecognizer.prepared.pt"), "model v2");
    // The mark has served its purpose once the prepared model belongs to the files beside it.
    EXPECT_FALSE(QFile::exists(env.path("Models/") + PreparedModelMark::kFileName));
    EXPECT_EQ(states.count(), 0);
    EXPECT_EQ(installs, 0);
    EXPECT_FALSE(store->silentError());
    EXPECT_EQ(env.readFile("Models/installed.json"), R"({"version":2})");

    // The next start loads the same pair.
    pairs.clear();
    // Reads everything from disk again, which shows that the files left there form a pair too, not
    // just the objects in memory.
    start();
    EXPECT_EQ(pairs, QStringList{"model v2 / 3 classes"});
}

// Cuts the update at its worst moment: the new vocabulary is in place, the new model is not.
TEST_F(SilentUpdateTest, AModelUpdateCutShortKeepsThePreparedModelWithItsOwnVocabularyAtTheNextStart)
{
    installed(package("model v1", kVocabulary1), 1);
    start();
    std::vector<HostedFile> v2 = package("model v2", kVocabulary2);
    hostPackage(host, v2, 2);
    // The model stops after 3 of its 8 bytes, which leaves the vocabulary to finish alone.
    host.serve("/files/PhonemeRecognizer.pt", PackageHost::Response::ok("model v2").stalledAfter(3));
    checkForUpdateAndWait(true);
    ASSERT_TRUE(waitUntil([&] { return store->isInstalled(*store->manifest()->file("phoneme_vocab.json")); }));
    EXPECT_EQ(env.readFile("Models/phoneme_vocab.json"), kVocabulary2);

    // The process ends with the new vocabulary beside the old prepared model.
    store.reset();
    host.serve("/files/PhonemeRecognizer.pt", PackageHost::Response::ok("model v2"));
    // The new process also needs a downloader of its own, without the stalled transfer of the old
    // one.
    makeDownloader();
    pairs.clear();
    start();
    ASSERT_FALSE(pairs.isEmpty());
    // phoneme_vocab.json already has three classes, yet the first pair has two: the prepared model
    // is loaded with the vocabulary it was prepared with, not with the newer file.
    EXPECT_EQ(pairs.first(), "model v1 / 2 classes");
    ASSERT_TRUE(waitUntil([&] { return loader->model() && loadedModel() == "model v2"; }, 20000));
    ASSERT_TRUE(waitForSilentEnd());
    // The update may finish during or after start, so the number of entries is open, but none of
    // them may be a mixture.
    for (const QString &pair : pairs)
        EXPECT_TRUE(pair == "model v1 / 2 classes" || pair == "model v2 / 3 classes") << pair.toStdString();
    EXPECT_EQ(pairs.last(), "model v2 / 3 classes");
}

// Here both files of version 2 are downloaded and the last step fails, so the package on disk is
// new while the prepared model is old.
TEST_F(SilentUpdateTest, APreparationThatFailsAtTheEndKeepsTheOldPairAndRunsAgainAtTheNextStart)
{
    failUpdatePreparation("output [50, 6] is not of rank 3 [1, T, C]");
    EXPECT_EQ(store->silentError(), PackageProblem::prepare());
    EXPECT_TRUE(env.logLines().contains("silent update: preparing the model failed: output [50, 6] is not of rank 3 [1, T, C]"));
    EXPECT_EQ(store->state(), State::ready());
    EXPECT_EQ(pairs, QStringList{"model v1 / 2 classes"});
    // A reload in the meantime keeps the pair too.
    bool reloaded = false;
    // A reload reads from disk again, where the new vocabulary lies; it still has to give the old
    // model its two classes.
    loader->reloadCPUOnly([&](bool ok) { reloaded = ok; });
    ASSERT_TRUE(waitUntil([&] { return !loader->isBusy(); }));
    EXPECT_TRUE(reloaded);
    EXPECT_EQ(pairs.last(), "model v1 / 2 classes");

    runtime->prepareFailure.reset();
    pairs.clear();
    start();
    ASSERT_TRUE(waitUntil([&] { return !loader->isBusy(); }));
    // The start first loads the old pair, so the app is usable, and swaps once the repeated
    // preparation succeeds.
    EXPECT_EQ(pairs, (QStringList{"model v1 / 2 classes", "model v2 / 3 classes"}));
    EXPECT_EQ(env.readFile("Models/PhonemeRecognizer.prepared.pt"), "model v2");
}

// A failed preparation is repeated at the next start, but one that ran past its deadline is not,
// or every start could wait a minute for nothing. A forced check still tries it.
TEST_F(SilentUpdateTest, APreparationGivenUpAtItsDeadlineIsNotTriedAtEveryStartOnlyOnCheckNow)
{
    // Has to be set before start, which reads it when it builds the loader.
    prepareDeadline = 60s;
    installed(package("model v1", kVocabulary1), 1);
    start();
    hostPackage(host, package("model v2", kVocabulary2), 2);
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<int> preparations{0};
    runtime->whilePreparing = [&preparations, released] {
        ++preparations;
        released.wait();
    };
    // Whatever fails, the hung preparations end with the test.
    const auto releaseAll = qScopeGuard([&] {
        release.set_value();
        QTest::qWaitFor([] { return ModelWorker::detachedRunning() == 0; }, 20000);
    });

    // checkForUpdateAndWait would not return here: the check ends after the preparation, which
    // hangs until the time is moved.
    bool done = false;
    store->checkForUpdate(true, [&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return preparations.load() == 1; }, 20000));
    // Meanwhile the learner is told, and the model in use stays ready and in its place.
    EXPECT_TRUE(store->preparingUpdate());
    EXPECT_EQ(store->state(), State::ready());
    EXPECT_EQ(env.readFile("Models/PhonemeRecognizer.prepared.pt"), "model v1");
    // Reaches the deadline, after which the check can report its end although the preparation
    // itself still waits.
    storeTime->advance(60s);
    ASSERT_TRUE(waitUntil([&] { return done; }));
    ASSERT_TRUE(waitForSilentEnd());
    EXPECT_FALSE(store->preparingUpdate());
    EXPECT_EQ(env.readFile("Models/PhonemeRecognizer.prepared.pt"), "model v1");
    EXPECT_EQ(store->silentError(), PackageProblem::prepare());
    // The files of version 2 are on disk, but no pair with them was held.
    EXPECT_EQ(pairs, QStringList{"model v1 / 2 classes"});

    // The next start ends its check with the previous pair and prepares nothing.
    pairs.clear();
    // A failed assertion inside start returns from start alone; this wrapper makes it end the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(start());
    // Still the one from before: the start recognised the files it had given up on.
    EXPECT_EQ(preparations.load(), 1);
    EXPECT_EQ(store->state(), State::ready());
    EXPECT_FALSE(store->checkRunning());
    // The previous model loads with its own vocabulary, although the newer one lies in the package
    // folder.
    EXPECT_EQ(pairs, QStringList{"model v1 / 2 classes"});
    EXPECT_TRUE(env.logLines().contains("silent update: the model's preparation was given up, the previous model stays"));

    // The learner's "Check now" tries again.
    runtime->whilePreparing = nullptr;
    // Forcing the check is what lifts the mark; the files on the host and on disk are the same as
    // at the start above.
    checkForUpdateAndWait(true);
    ASSERT_TRUE(waitForSilentEnd());
    EXPECT_EQ(loadedModel(), "model v2");
    EXPECT_EQ(pairs.last(), "model v2 / 3 classes");
}

// The amounts in the message play no part: its beginning turns a failed preparation into the
// storage problem, which tells the learner what to do about it.
TEST_F(SilentUpdateTest, ASilentPreparationShortOfStorageIsTheNoSpaceProblem)
{
    failUpdatePreparation("not enough storage: 3 MB free, 40 MB needed");
    EXPECT_EQ(store->silentError(), PackageProblem::noSpace());
    // The problem is kept in silentError and the state stays ready, because the installed model
    // can still be used.
    EXPECT_EQ(store->state(), State::ready());
    EXPECT_EQ(pairs, QStringList{"model v1 / 2 classes"});
}

} // namespace
