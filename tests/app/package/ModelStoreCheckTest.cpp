/*
 * Drives the store's check against a test host and compares what comes out: the state, the log
 * lines, the recorded model steps and the number of manifest requests. A test first decides what
 * the host serves and what already lies in the Models folder, then builds a store and lets a check
 * run to its end. What the folder holds picks the path: a prepared model with a marker or
 * level-free files is loaded, verified files without one are compiled, and missing files end as a
 * byte count to download or join a transfer still running. The fixture's host and call list are
 * shared by the steps of a test, so request counts add up within it.
 */
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "ModelStoreTestSupport.h"

using namespace quendal;
using quendal::testing::HostedFile;
using quendal::testing::PackageHost;
using State = ModelStore::State;

namespace {

// Adds a small four-file package to the shared fixture, and a helper that puts files into the
// Models folder as if they had been downloaded.
class ModelStoreCheckTest : public quendal::testing::ModelStoreFixture {
protected:
    // Two files carry no level and two belong to A1 and B1. The bodies are short literals, so the
    // expected sizes can be counted by hand: "model bytes" is 11 bytes, the vocabulary 7 and each
    // sentence file 12. An A1 learner's plan leaves out B1 and comes to 30.
    std::vector<HostedFile> package()
    {
        return {HostedFile{"PhonemeRecognizer.pt", PackageHost::Response::ok("model bytes")},
                HostedFile{"phoneme_vocab.json", PackageHost::Response::ok("{\"a\":1}")},
                HostedFile{"sentences-A1.bin", PackageHost::Response::ok("A1 sentences"), QString("A1")},
                HostedFile{"sentences-B1.bin", PackageHost::Response::ok("B1 sentences"), QString("B1")}};
    }
    // Missing bytes of the A1 learner's package.
    static constexpr qint64 kA1Bytes = 11 + 7 + 12;

    // Writes each file with its .sha256 sidecar. An empty sidecar argument stands for the true
    // hash of the body, while any other text is written for all the files alike. A failed
    // ASSERT_TRUE ends just this helper, and the calling test runs on.
    void installAll(const std::vector<HostedFile> &files, const QString &sidecar = {})
    {
        for (const HostedFile &f : files) {
            ASSERT_TRUE(env.writeFile("Models/" + f.path, f.response.body.bytes));
            ASSERT_TRUE(env.writeFile("Models/" + f.path + ".sha256",
                                      (sidecar.isEmpty() ? f.response.body.sha256() : sidecar).toLatin1()));
        }
    }
};

TEST_F(ModelStoreCheckTest, AFirstStartWithoutAnAnswerFailsOfflineOrUnreachable)
{
    struct Case {
        const char *name;
        std::function<void(PackageHost &)> arrange;
        PackageProblem problem;
    };
    // The cases share one host, so the one that stops it has to come last; the case before it
    // needs a host that still takes the connection and then breaks it after 0 bytes.
    const Case cases[] = {
        {"the connection breaks before an answer",
         [](PackageHost &h) { h.serve("/manifest.json", PackageHost::Response::ok("{}").resetAfterBytes(0)); },
         PackageProblem::offline()},
        // The network works; only the host takes no connection.
        {"the host refuses the connection", [](PackageHost &h) { h.stop(); }, PackageProblem::unreachable()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(host);
        auto store = makeStore();
        checkAndWait(*store);
        EXPECT_EQ(store->state(), State::failed(c.problem, true));
        // The log names the same problem as the state, so both cases can be told apart in the log
        // too.
        EXPECT_TRUE(env.logLines().contains("manifest: fetch failed (" + c.problem.text() + ")"));
        // With no manifest and no files there is nothing to load or compile, so no model step may
        // run.
        EXPECT_TRUE(calls.empty());
    }
}

// Here an answer does arrive, so the failure carries the HTTP status instead of counting as
// offline or unreachable.
TEST_F(ModelStoreCheckTest, AManifestServerAnswering404FailsWithThatStatus)
{
    host.serve("/manifest.json", PackageHost::Response::withStatus(404));
    auto store = makeStore();
    checkAndWait(*store);
    EXPECT_EQ(store->state(), State::failed(PackageProblem::server(404), true));
    EXPECT_TRUE(env.logLines().contains("manifest: fetch failed (server(404))"));
}

TEST_F(ModelStoreCheckTest, AHeldManifestPlansOfflineAndTheFetchedOneIsAdoptedAndCached)
{
    // Version 2 is hosted and also laid into the folder as the held manifest. Stopping the host
    // afterwards makes the fetch fail, so the plan can come from the held copy alone: 11 + 7 + 12
    // = 30 bytes.
    const QByteArray doc = quendal::testing::hostPackage(host, package(), 2);
    ASSERT_TRUE(env.writeFile("Models/manifest.json", doc));
    host.stop();
    auto offline = makeStore();
    checkAndWait(*offline);
    EXPECT_EQ(offline->state(), State::needsDownload(kA1Bytes));
    EXPECT_TRUE(env.logLines().contains("manifest: fetch failed (unreachable)"));

    // Online, an older manifest is adopted all the same and replaces the cache.
    PackageHost second;
    // The address setting now leads to the second host, since the first one stays stopped.
    env.settings().setValue(PackageUrl::kSettingKey, second.url("/manifest.json").toString());
    // Version 1 lists just the model file, so a plan made from it needs 11 bytes, while one still
    // made from the held version 2 would need 30.
    const QByteArray older = quendal::testing::hostPackage(second, {package()[0]}, 1);
    auto online = makeStore();
    checkAndWait(*online);
    EXPECT_EQ(online->manifest()->version, 1);
    EXPECT_EQ(online->state(), State::needsDownload(11));
    // The cache must hold the fetched document byte for byte.
    EXPECT_EQ(env.readFile("Models/manifest.json"), older);
}

TEST_F(ModelStoreCheckTest, OverlappingChecksRunOneFlow)
{
    const QByteArray doc = quendal::testing::hostPackage(host, package());
    // The slow answer keeps the first check under way while the second call comes in.
    host.serve("/manifest.json", PackageHost::Response::ok(doc).slow(30, 64));
    auto store = makeStore();
    QSignalSpy running(store.get(), &ModelStore::checkRunningChanged);
    int finished = 0;
    // Both callers must be called back although one flow serves them, so the wait below ends at 2.
    // A joined call whose callback got lost would let it time out.
    store->check([&] { ++finished; });
    store->check([&] { ++finished; });
    EXPECT_TRUE(store->checkRunning());
    ASSERT_TRUE(quendal::testing::waitUntil([&] { return finished == 2; }));
    EXPECT_FALSE(store->checkRunning());
    EXPECT_EQ(manifestRequests(), 1);
    // One signal for the start and one for the end; the joined call adds none.
    EXPECT_EQ(running.count(), 2);
    EXPECT_EQ(store->state(), State::needsDownload(kA1Bytes));
    // A later check runs again.
    checkAndWait(*store);
    // Joining holds just while a check runs: the count grows from 1 to 2, so a finished check's
    // result is not reused in place of a new fetch.
    EXPECT_EQ(manifestRequests(), 2);
}

TEST_F(ModelStoreCheckTest, EveryFileVerifiedButNoPreparedModelCompiles)
{
    const std::vector<HostedFile> files = package();
    ASSERT_TRUE(env.writeFile("Models/manifest.json", quendal::testing::hostPackage(host, files)));
    // The sentences of B1 stay out, and the package still counts as complete for an A1 learner.
    // The sidecars hold the true hashes, so nothing is left to download and just the prepared
    // model is lacking.
    installAll({files[0], files[1], files[2]});
    auto store = makeStore();
    // Set to false beforehand so that the expectation below proves the check itself turned it on.
    store->setRecompileAfterDownload(false);
    QSignalSpy states(store.get(), &ModelStore::stateChanged);
    checkAndWait(*store);
    EXPECT_TRUE(store->recompileAfterDownload());
    EXPECT_EQ(calls, (std::vector<std::string>{"compileModel"}));
    EXPECT_EQ(store->state(), State::ready());
    EXPECT_EQ(states.count(), 2); // compiling, then ready
}

TEST_F(ModelStoreCheckTest, AnInstalledPackageLoadsWithoutFetchingTheManifest)
{
    // A case either lays install markers into the folder or, with staleSidecars, a held manifest
    // and the two level-free files whose sidecars do not match.
    struct Case {
        const char *name;
        LearnLanguage language;
        QStringList files;
        bool staleSidecars;
    };
    const std::vector<Case> cases{
        {"German marker, no manifest", LearnLanguage::de, {"installed-de.json"}, false},
        {"English marker", LearnLanguage::en, {"installed-en.json"}, false},
        {"level-free files with stale sidecars", LearnLanguage::de, {}, true},
    };
    for (const Case &c : cases) {
        // A fresh environment per case, so that a marker from one case cannot make the next one
        // pass.
        quendal::testing::TempAppEnvironment own;
        own.settings().setValue(PackageUrl::kSettingKey, host.url("/manifest.json").toString());
        makeDownloader();
        calls.clear();
        // The host keeps counting across the cases, so each compares with the count at its own
        // start.
        const int before = manifestRequests();
        ASSERT_TRUE(own.writeFile("Models/" + QString(PackageFolder::kPreparedModel), "prepared"));
        for (const QString &name : c.files)
            ASSERT_TRUE(own.writeFile("Models/" + name, "{\"version\":1}"));
        if (c.staleSidecars) {
            const std::vector<HostedFile> files = package();
            ASSERT_TRUE(own.writeFile("Models/manifest.json", quendal::testing::hostPackage(host, files)));
            // Neither the bytes nor the sidecars match the manifest here. The files merely being
            // there next to a prepared model is enough to load it.
            for (const HostedFile &f : {files[0], files[1]}) {
                ASSERT_TRUE(own.writeFile("Models/" + f.path, "old"));
                ASSERT_TRUE(own.writeFile("Models/" + f.path + ".sha256", "stale"));
            }
        }
        auto store = makeStoreOn(own.settings(), c.language);
        checkAndWait(*store);
        EXPECT_TRUE(store->filesPresent()) << c.name;
        // The order matters: the model is loaded first, and the silent update follows.
        EXPECT_EQ(calls, (std::vector<std::string>{"loadModel", "runSilentUpdate"})) << c.name;
        EXPECT_EQ(store->state(), State::ready()) << c.name;
        EXPECT_EQ(manifestRequests(), before) << c.name;
        // The downloader belongs to the fixture and would outlive this pass, so it is dropped
        // before the pass's environment goes out of scope.
        downloader.reset();
    }
}

TEST_F(ModelStoreCheckTest, ADownloadThatSurvivedARestartIsJoined)
{
    const std::vector<HostedFile> files = package();
    ASSERT_TRUE(env.writeFile("Models/manifest.json", quendal::testing::hostPackage(host, files)));
    // Slowed down so that the transfer is still running when the store is built and checks.
    host.serve("/files/PhonemeRecognizer.pt", PackageHost::Response::ok("model bytes").slow(200, 1));
    // The earlier process left this transfer running.
    downloader->start({TaskDescription{files[0].path, files[0].response.body.sha256(), env.path("Models")}.text(),
                       host.url("/files/PhonemeRecognizer.pt"), 11});
    auto store = makeStore();
    checkAndWait(*store);
    // All three files of the A1 package are missing, and the running one is counted among them.
    EXPECT_TRUE(env.logLines().contains("package de: resuming, 3 files missing, 1 running"));
    EXPECT_TRUE(store->state().is(State::Case::downloading)) << store->state().text().toStdString();
    // The total covers the joined file as well: 11 + 7 + 12 = 30, not the 19 bytes of the other
    // two.
    EXPECT_EQ(store->state().total(), kA1Bytes);
    ASSERT_TRUE(waitForState(*store, State::Case::ready));
    EXPECT_EQ(host.requestsFor("/files/PhonemeRecognizer.pt").size(), 1); // joined, not started twice
    EXPECT_EQ(calls, (std::vector<std::string>{"compileModel"}));
}

TEST_F(ModelStoreCheckTest, CheckThenStartRetriesAFailureAndDownloadsToReady)
{
    quendal::testing::hostPackage(host, package());
    // Must follow hostPackage, which serves a good manifest at the same path; the later answer
    // replaces it.
    host.serve("/manifest.json", PackageHost::Response::withStatus(503));
    auto store = makeStore();
    checkAndWait(*store);
    ASSERT_EQ(store->state(), State::failed(PackageProblem::server(503), true));

    // Hosting the package again puts the good manifest back in place of the 503.
    quendal::testing::hostPackage(host, package());
    QSignalSpy states(store.get(), &ModelStore::stateChanged);
    store->checkThenStart(false, std::nullopt);
    // The failure gives way to checking within the call itself, before any answer can have come.
    EXPECT_EQ(store->state(), State::checking());
    ASSERT_TRUE(waitForState(*store, State::Case::ready));
    EXPECT_EQ(calls, (std::vector<std::string>{"compileModel"}));
    EXPECT_TRUE(store->pending().empty());
    EXPECT_EQ(store->received().at("sentences-A1.bin"), 12);
    for (const HostedFile &f : package()) {
        // Files without a level differ from "B1" too, so this covers the two level-free files and
        // the A1 sentences.
        if (f.level != QString("B1")) {
            EXPECT_TRUE(store->isInstalled(*store->manifest()->file(f.path))) << f.path.toStdString();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(env.path("Models/sentences-B1.bin")));
}

} // namespace
