// Planning the package download, its progress, further levels and the events of visible,
// silent and video downloads, against the package host double.
#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "ModelStoreTestSupport.h"
#include "app/package/PackageSelection.h"
#include "app/package/model/OverduePreparation.h"

using namespace quendal;
using quendal::testing::HostedFile;
using quendal::testing::PackageHost;
using quendal::testing::waitUntil;
using State = ModelStore::State;
using namespace std::chrono_literals;

namespace {

class ModelStorePlanTest : public quendal::testing::ModelStoreFixture {
protected:
    // A file without a level is planned whatever levels are wanted, as the model and its
    // vocabulary are below.
    static HostedFile file(const QString &path, const QByteArray &body, std::optional<QString> level = std::nullopt)
    {
        return HostedFile{path, PackageHost::Response::ok(body), std::move(level)};
    }

    // A store holding the manifest of the files (served by the host); nothing installed.
    std::unique_ptr<ModelStore> storeWith(const std::vector<HostedFile> &files, qint64 version = 1)
    {
        // hostPackage serves the files and returns the matching manifest text, so the cached sizes
        // and hashes agree with what the host will send. It has to be on disk before makeStore,
        // since the store reads its cache when it is built.
        EXPECT_TRUE(env.writeFile("Models/manifest.json", quendal::testing::hostPackage(host, files, version)));
        return makeStore();
    }

    // Writes the body together with its hash sidecar, the pair by which isInstalled recognises a
    // file. No event is sent, so a store that already exists is not told.
    void install(const HostedFile &f)
    {
        ASSERT_TRUE(env.writeFile("Models/" + f.path, f.response.body.bytes));
        ASSERT_TRUE(env.writeFile("Models/" + f.path + ".sha256", f.response.body.sha256().toLatin1()));
    }

    // Reads the setting itself rather than asking the store, so the tests see what was saved and
    // in which order.
    QStringList wantedLevels() { return env.settings().value(QStringLiteral("wantedLevels")).toStringList(); }

    // A model, its vocabulary, and one file for each of three levels.
    std::vector<HostedFile> package()
    {
        // The sizes matter to the totals below: model 5 bytes, vocabulary 7, A1 12, A2 and B1 2
        // each. With no wanted level saved, only A1 of the three levels is planned.
        return {file("PhonemeRecognizer.pt", "model"), file("phoneme_vocab.json", "{\"a\":0}"),
                file("sentences/A1.json", "a1 sentences", "A1"), file("sentences/A2.json", "a2", "A2"),
                file("sentences/B1.json", "b1", "B1")};
    }
};

TEST_F(ModelStorePlanTest, ThePlanAndTheRecompileDecision)
{
    struct Case {
        const char *name;
        std::vector<int> installed; // indexes into package()
        bool preparedModel;
        // Passed on as the second argument of startDownload; nullopt leaves the decision to the
        // store.
        std::optional<bool> recompile;
        std::set<QString> pending;
        bool recompileAfter;
    };
    // Without a prepared model the outcome is true even against an argument of false. With one, a
    // given argument decides, and without an argument the outcome is true exactly when the plan
    // holds the model or its vocabulary.
    const std::vector<Case> cases{
        {"no prepared model: always", {}, false, false, {"PhonemeRecognizer.pt", "phoneme_vocab.json", "sentences/A1.json"}, true},
        {"the argument wins", {}, true, false, {"PhonemeRecognizer.pt", "phoneme_vocab.json", "sentences/A1.json"}, false},
        {"the argument wins, true", {0, 1}, true, true, {"sentences/A1.json"}, true},
        {"a model file in the plan", {1, 2}, true, std::nullopt, {"PhonemeRecognizer.pt"}, true},
        {"no model file in the plan", {0, 1}, true, std::nullopt, {"sentences/A1.json"}, false},
        {"the vocabulary belongs to the model", {0, 2}, true, std::nullopt, {"phoneme_vocab.json"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The environment is shared by the rounds, so files installed for the previous case would
        // otherwise shrink this plan.
        QDir(env.path("Models")).removeRecursively();
        const std::vector<HostedFile> files = package();
        for (int i : c.installed)
            install(files[std::size_t(i)]);
        if (c.preparedModel) {
            ASSERT_TRUE(env.writeFile("Models/PhonemeRecognizer.prepared.pt", "prepared"));
        }
        EXPECT_TRUE(env.writeFile("Models/manifest.json", quendal::testing::hostPackage(host, files)));
        auto store = makeStore();
        for (int i : c.installed)
            ASSERT_TRUE(store->isInstalled(*store->manifest()->file(files[std::size_t(i)].path)));
        // These replace the complete answers that hostPackage has just set up for the same paths,
        // so they must come after it. Stalled bodies keep the two transfers from completing while
        // the plan is examined.
        host.serve("/files/sentences/A1.json", PackageHost::Response::ok("a1 sentences").stalledAfter(2));
        host.serve("/files/PhonemeRecognizer.pt", PackageHost::Response::ok("model").stalledAfter(2));
        store->startDownload(true, c.recompile);
        EXPECT_EQ(store->pending(), c.pending);
        // For the first case this is 5 + 7 + 12, so the state has to read 0 of 24.
        qint64 total = 0;
        for (const QString &path : c.pending)
            total += store->manifest()->file(path)->bytes;
        EXPECT_EQ(store->sizes().size(), c.pending.size());
        EXPECT_TRUE(store->received().empty());
        EXPECT_EQ(store->state(), State::downloading(0, total));
        EXPECT_EQ(store->recompileAfterDownload(), c.recompileAfter);
        // The first argument of startDownload is also saved, so the cellular choice outlasts this
        // download.
        EXPECT_TRUE(env.settings().value(ModelStore::kCellularKey).toBool());
        EXPECT_TRUE(env.logLines().contains(
            QStringLiteral("package de: %1 files, cellular true, silent false").arg(c.pending.size())));
        // The downloader belongs to the fixture and outlives this round's store. Its stalled
        // transfers are ended here so that they do not run on into the next case.
        downloader->cancelAll();
    }
}

TEST_F(ModelStorePlanTest, NothingMissingGoesStraightToTheInstallStepAndRecompilesWithoutAPreparedModel)
{
    const std::vector<HostedFile> files{file("PhonemeRecognizer.pt", "model"), file("phoneme_vocab.json", "{}")};
    for (const HostedFile &f : files)
        install(f);
    auto store = storeWith(files);
    // The argument asks for no recompile, but only the plain model is on disk and no prepared one,
    // so the store overrides it.
    store->startDownload(false, false);
    EXPECT_TRUE(store->recompileAfterDownload());
    // There is no wait before this check: with an empty plan startDownload calls the install step
    // before it returns.
    EXPECT_EQ(calls, std::vector<std::string>{"compileModel"});
    EXPECT_TRUE(store->pending().empty());
    EXPECT_FALSE(env.settings().value(ModelStore::kCellularKey).toBool());
}

TEST_F(ModelStorePlanTest, OnlyAnAskedForInstallGivesAModelPastItsDeadlineAnotherTry)
{
    const std::vector<HostedFile> files{file("PhonemeRecognizer.pt", "model"), file("phoneme_vocab.json", "{}")};
    for (const HostedFile &f : files)
        install(f);
    const PackageFolder folder(env.path("Models"));
    // The note belongs to the folder, not to a store: it is made before the store exists and read
    // later through the test's own PackageFolder.
    OverduePreparation::note(folder);
    auto store = storeWith(files);

    // The check at a start goes to the install step, which finds the model remembered.
    checkAndWait(*store);
    // The recording step never touches the note, so whether it is kept here or cleared further
    // down is the store's own doing.
    EXPECT_EQ(calls, std::vector<std::string>{"compileModel"});
    EXPECT_TRUE(OverduePreparation::applies(folder));

    // The learner's retry asks for the package again: nothing is missing, the model gets its try.
    calls.clear();
    // Both paths end in the same compileModel call. The difference is that startDownload drops the
    // note on the way, while the check leaves it for the step to find.
    store->startDownload(false, std::nullopt);
    EXPECT_EQ(calls, std::vector<std::string>{"compileModel"});
    EXPECT_FALSE(OverduePreparation::applies(folder));
}

TEST_F(ModelStorePlanTest, AZeroByteTotalShowsOneAndProgressNeverPassesTheTotal)
{
    const HostedFile empty{"empty.bin", PackageHost::Response::ok(QByteArray()).stalledAfter(0)};
    auto store = storeWith({empty, file("b.bin", "bbbb")});
    host.serve("/files/b.bin", PackageHost::Response::ok("bbbb").stalledAfter(1));
    // Sizes as the manifest lists them: 0 for the first, 0 for the second too.
    PackageManifest manifest = *store->manifest();
    // Only the listed size changes; the host still has four bytes for b.bin. The listed sizes now
    // add up to 0, which the state shows as 1.
    manifest.files[1].bytes = 0;
    store->setManifest(manifest);
    store->startDownload(false);
    EXPECT_EQ(store->state(), State::downloading(0, 1));

    // Four bytes arrive against a shown total of 1. The state is capped at 1 of 1, while received
    // keeps the uncapped 4.
    store->handleDownloadEvent(DownloadEvent::progress("b.bin", 4));
    EXPECT_EQ(store->state(), State::downloading(1, 1));
    EXPECT_EQ(store->received().at("b.bin"), 4);
    downloader->cancelAll();
}

TEST_F(ModelStorePlanTest, ARetryAfterAFailurePlansOnlyWhatIsStillMissing)
{
    auto store = storeWith({file("a.bin", "aaaa"), file("b.bin", "bbbbbb")});
    // Replaces the good answer set up by storeWith, so it has to stand between building the store
    // and starting the download.
    host.serve("/files/b.bin", PackageHost::Response::withStatus(503));
    store->startDownload(false);
    EXPECT_EQ(store->state(), State::downloading(0, 10));
    ASSERT_TRUE(waitForState(*store, State::Case::failed));
    EXPECT_EQ(store->state(), State::failed(PackageProblem::server(503), true));
    EXPECT_TRUE(env.logLines().contains("download failed b.bin: server status 503 resume=false"));
    // The other transfer goes on and does not move the failed state.
    ASSERT_TRUE(waitUntil([&] { return store->isInstalled(*store->manifest()->file("a.bin")); }));
    // isInstalled goes by the files on disk, while the plan changes only when the store handles
    // the finished event. The second wait covers the gap between the two.
    ASSERT_TRUE(waitUntil([&] { return !store->pending().contains("a.bin"); }));
    EXPECT_EQ(store->state(), State::failed(PackageProblem::server(503), true));

    // The slow answer leaves time to look at the new plan before b.bin has arrived.
    host.serve("/files/b.bin", PackageHost::Response::ok("bbbbbb").slow(200, 3));
    store->startDownload(false);
    // The plan is made afresh from what is missing: a.bin has arrived, so the total falls from 10
    // to the 6 bytes of b.bin.
    EXPECT_EQ(store->pending(), std::set<QString>{"b.bin"});
    EXPECT_EQ(store->sizes(), (std::map<QString, qint64>{{"b.bin", 6}}));
    EXPECT_EQ(store->state(), State::downloading(0, 6));
    ASSERT_TRUE(waitForState(*store, State::Case::ready));
    EXPECT_EQ(host.requestsFor("/files/a.bin").size(), 1);
    // One call over both attempts: a download with a failed file does not reach the install step.
    EXPECT_EQ(calls, std::vector<std::string>{"compileModel"});
}

TEST_F(ModelStorePlanTest, EventsOfVisibleSilentAndVideoDownloads)
{
    HostedFile video{"videos/intro-de.mp4", PackageHost::Response::ok("0123456789"), std::nullopt, std::nullopt, true};
    auto store = storeWith({file("a.bin", "aaaa"), file("b.bin", "bbbbbb"), video});
    QSignalSpy states(store.get(), &ModelStore::stateChanged);
    // Puts the store into the middle of a download by setting its fields directly. No transfer
    // runs, so the events handed in below are its only input. The silent variant starts from
    // ready, the state a silent update works behind.
    auto plan = [&](bool silent) {
        store->setSilentUpdate(silent);
        store->setSilentProgress(std::nullopt);
        store->setState(silent ? State::ready() : State::downloading(0, 10));
        store->setPending({"a.bin", "b.bin"});
        store->setSizes({{"a.bin", 4}, {"b.bin", 6}});
        store->setReceived({});
        calls.clear();
    };

    // Visible: progress sums, capped per total; the last file runs the install step.
    plan(false);
    store->handleDownloadEvent(DownloadEvent::progress("a.bin", 3));
    EXPECT_EQ(store->state(), State::downloading(3, 10));
    // The sum is 3 + 60 = 63, which the state shows as 10, the total of the plan.
    store->handleDownloadEvent(DownloadEvent::progress("b.bin", 60));
    EXPECT_EQ(store->state(), State::downloading(10, 10));
    store->handleDownloadEvent(DownloadEvent::finished("a.bin"));
    // The finish sets a.bin to its listed 4 bytes, although the last progress reported only 3.
    EXPECT_EQ(store->received().at("a.bin"), 4);
    // b.bin is still pending, and the install step waits until the plan is empty.
    EXPECT_TRUE(calls.empty());
    store->handleDownloadEvent(DownloadEvent::finished("b.bin"));
    EXPECT_EQ(calls, std::vector<std::string>{"compileModel"});

    // Silent: the state stays, the progress goes to silentProgress.
    plan(true);
    // Setting up the silent plan has itself changed the state, so later counts are compared with
    // this one and not with zero.
    const int stateChanges = int(states.count());
    store->handleDownloadEvent(DownloadEvent::progress("b.bin", 6));
    ASSERT_TRUE(store->silentProgress());
    EXPECT_EQ(*store->silentProgress(), (ModelStore::SilentProgress{6, 10}));
    EXPECT_EQ(states.count(), stateChanges);

    // Outside the plan and the videos: nothing changes.
    const auto received = store->received();
    for (const DownloadEvent &e : {DownloadEvent::progress("other.bin", 5), DownloadEvent::finished("other.bin"),
                                   DownloadEvent::failed("other.bin", "x", false, DownloadEvent::Reason::other())}) {
        store->handleDownloadEvent(e);
        EXPECT_EQ(store->received(), received);
        EXPECT_EQ(store->pending().size(), 2u);
        EXPECT_FALSE(store->silentError());
    }

    // Videos: a fraction of the listed bytes; the end recounts the installed video bytes; a
    // failure is reported in silentError.
    store->setVideoProgress({{video.path, 0.0}});
    // The entry put into videoProgress by hand marks the video as under way. Its listed size is 10
    // bytes, so 5 received give 0.5.
    store->handleDownloadEvent(DownloadEvent::progress(video.path, 5));
    EXPECT_DOUBLE_EQ(store->videoProgress().at(video.path), 0.5);
    // The file has to be on disk before the finished event, because the event makes the store
    // count what is installed.
    install(video);
    store->handleDownloadEvent(DownloadEvent::finished(video.path));
    EXPECT_TRUE(store->videoProgress().empty());
    EXPECT_EQ(store->downloadedVideoBytes(), 10);
    store->setVideoProgress({{video.path, 0.2}});
    store->handleDownloadEvent(DownloadEvent::failed(video.path, "gone", false, DownloadEvent::Reason::server(404)));
    EXPECT_TRUE(store->videoProgress().empty());
    EXPECT_EQ(store->silentError(), PackageProblem::server(404));
    // A failed video leaves the package plan alone, even though a silent update is set up at the
    // same time.
    EXPECT_EQ(store->pending().size(), 2u);

    // Without a manifest every event is dropped.
    store->setManifest(std::nullopt);
    // a.bin is in the plan, so with a manifest this event would have removed it.
    store->handleDownloadEvent(DownloadEvent::finished("a.bin"));
    EXPECT_EQ(store->pending().size(), 2u);
}

TEST_F(ModelStorePlanTest, EnsureLevelStoresTheSortedListOnlyWhenTheLevelIsNew)
{
    // Left unsorted on purpose: asking for A2 again must keep this order, which shows that nothing
    // was written, while the new B2 makes the store sort and save the whole list.
    env.settings().setValue(QStringLiteral("wantedLevels"), QStringList{"C1", "A2"});
    auto store = makeStore(); // no manifest: only recorded
    store->ensureLevel("A2");
    EXPECT_EQ(wantedLevels(), (QStringList{"C1", "A2"})); // not written again
    store->ensureLevel("B2");
    EXPECT_EQ(wantedLevels(), (QStringList{"A2", "B2", "C1"}));
    // A1 belongs to the set without ever being saved in the setting.
    EXPECT_EQ(store->wantedLevelSet(), (std::set<std::string>{"A1", "A2", "B2", "C1"}));
}

TEST_F(ModelStorePlanTest, EnsureLevelJoinsLoadsSilentlyOrOnlyRecordsByState)
{
    struct Case {
        const char *name;
        State state;
        bool silent;
        // The expected log line. nullopt stands for the states in which the level is recorded but
        // nothing is loaded, and the checks below take the joined flag from it.
        std::optional<QString> line;
    };
    const std::vector<Case> cases{
        {"downloading", State::downloading(0, 5), false, "level A2: 1 files join the running download"},
        {"ready", State::ready(), true, "level A2: loading 1 files silently"},
        {"needsDownload", State::needsDownload(5), false, std::nullopt},
        {"failed", State::failed(PackageProblem::offline(), true), false, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(env.path("Models")).removeRecursively();
        // The setting outlives the round. With A2 still recorded, ensureLevel would no longer see
        // a new level in the next case.
        env.settings().remove(QStringLiteral("wantedLevels"));
        env.settings().setValue(ModelStore::kCellularKey, true);
        auto store = storeWith(package());
        host.serve("/files/sentences/A2.json", PackageHost::Response::ok("a2").slow(300, 1));
        store->setState(c.state);
        store->setPending({"PhonemeRecognizer.pt"});
        store->setSizes({{"PhonemeRecognizer.pt", 5}});
        // An old error is planted so that its removal can be seen: starting a silent load clears
        // it, the other cases keep it.
        store->setSilentError(PackageProblem::interrupted());
        network.apply(NetworkMonitor::Kind::cellular);
        // The host counts requests over all rounds, so a new one shows only as an increase.
        const int before = int(host.requestsFor("/files/sentences/A2.json").size());

        store->ensureLevel("A2");
        EXPECT_EQ(wantedLevels(), QStringList{"A2"});
        const bool joined = c.line.has_value();
        EXPECT_EQ(store->pending().contains("sentences/A2.json"), joined);
        EXPECT_EQ(store->silentUpdate(), c.silent);
        EXPECT_EQ(bool(store->silentError()), !c.silent);
        if (c.line) {
            EXPECT_TRUE(env.logLines().contains(*c.line));
        }
        // The joined file raises the running total by its 2 bytes, from 5 to 7.
        if (c.state.is(State::Case::downloading)) {
            // The learner's cellular choice carries the joined file over the metered network.
            EXPECT_EQ(store->state(), State::downloading(0, 7));
            EXPECT_TRUE(store->heldPaths().isEmpty());
            ASSERT_TRUE(waitUntil([&] { return host.requestsFor("/files/sentences/A2.json").size() > before; }));
        } else if (c.silent) {
            // Silent transfers never use a metered network: held until Wi-Fi.
            EXPECT_EQ(store->heldPaths(), QStringList{"sentences/A2.json"});
            // The model is still pending, so its size stays beside the new file's. Sizes of a
            // finished plan are dropped instead, as the next test shows.
            EXPECT_EQ(store->sizes(), (std::map<QString, qint64>{{"PhonemeRecognizer.pt", 5}, {"sentences/A2.json", 2}}));
        } else {
            EXPECT_EQ(store->state(), c.state);
        }
        // The monitor is shared too, so it goes back to Wi-Fi for the next round. That can release
        // a held transfer, which is why the cancelling comes after it.
        network.apply(NetworkMonitor::Kind::wifi);
        downloader->cancelAll();
    }
}

TEST_F(ModelStorePlanTest, ALevelLoadedSilentlyAfterAFinishedDownloadCountsOnlyItsOwnBytes)
{
    auto store = storeWith(package());
    host.serve("/files/sentences/A2.json", PackageHost::Response::ok("a2").stalledAfter(1));
    store->setState(State::ready());
    // Leftovers of a finished download, with nothing pending any more. If they were still counted,
    // the progress below would be 18 of 19 instead of 1 of 2.
    store->setSizes({{"PhonemeRecognizer.pt", 5}, {"sentences/A1.json", 12}});
    store->setReceived({{"PhonemeRecognizer.pt", 5}, {"sentences/A1.json", 12}});
    store->ensureLevel("A2");
    store->handleDownloadEvent(DownloadEvent::progress("sentences/A2.json", 1));
    ASSERT_TRUE(store->silentProgress());
    EXPECT_EQ(*store->silentProgress(), (ModelStore::SilentProgress{1, 2}));
    downloader->cancelAll();
}

TEST_F(ModelStorePlanTest, ASilentFileIsRetriedAfter20_40And60SecondsAndGivenUpAtItsFourthFailure)
{
    // Must be set before the store is built, because makeStore hands it over as both scheduler and
    // clock. The downloader keeps real timers, so requests still travel while the retry delays are
    // virtual.
    storeTime = std::make_shared<VirtualTime>();
    auto store = storeWith({file("a.bin", "aaaa"), file("b.bin", "bb")});
    host.serve("/files/b.bin", PackageHost::Response::withStatus(503));
    // a.bin never completes, so only the failures of b.bin can bring this silent update to an end.
    host.serve("/files/a.bin", PackageHost::Response::ok("aaaa").stalledAfter(1));
    store->setState(State::ready());
    // Set before startDownload, which otherwise moves the state to downloading; here it stays
    // ready.
    store->setSilentUpdate(true);
    store->startDownload(false, false);
    EXPECT_EQ(store->state(), State::ready());
    auto requests = [&] { return int(host.requestsFor("/files/b.bin").size()); };
    // Waits for the first failure to be counted, since at() in the loop throws while there is no
    // entry for b.bin.
    ASSERT_TRUE(waitUntil([&] { return store->silentRetries().count("b.bin"); }));
    // In round n the file has failed n times and its retry is due after 20 * n seconds: 20, 40,
    // then 60. The clock stops 1 ms short, where there must be no new request, and then takes the
    // last step, whose request fails and raises the count to n + 1.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_EQ(store->silentRetries().at("b.bin"), attempt);
        EXPECT_EQ(store->silentError(), PackageProblem::server(503));
        EXPECT_TRUE(store->silentUpdate());
        storeTime->advance(std::chrono::seconds(20 * attempt) - 1ms);
        // Gives a retry sent too early real time to reach the host, so that the next check would
        // notice it.
        quendal::testing::spin(50);
        EXPECT_EQ(requests(), attempt);
        storeTime->advance(1ms);
        EXPECT_TRUE(env.logLines().contains(QStringLiteral("silent update: retry %1 for b.bin").arg(attempt)));
        ASSERT_TRUE(waitUntil([&] { return store->silentRetries().at("b.bin") == attempt + 1; }));
    }
    // Giving up on b.bin ends the whole silent update: the plan is emptied although a.bin is still
    // stalled, and only the error remains.
    EXPECT_FALSE(store->silentUpdate());
    EXPECT_FALSE(store->silentProgress());
    EXPECT_TRUE(store->pending().empty());
    EXPECT_EQ(store->silentError(), PackageProblem::server(503));
    EXPECT_EQ(store->state(), State::ready());
    storeTime->advance(10min);
    // The first request and three retries; no further timer is left to fire in the ten minutes.
    EXPECT_EQ(requests(), 4);
    downloader->cancelAll();
}

TEST_F(ModelStorePlanTest, EveryFailureOfASilentFileGetsItsOwnRetry)
{
    // Failures at 20 s (attempt 1, due at 40) and 33 s (attempt 2, due at 73): the second
    // does not cancel the first.
    storeTime = std::make_shared<VirtualTime>();
    auto store = storeWith({file("a.bin", "aaaa"), file("b.bin", "bb")});
    // A stalled answer keeps the retried transfer from failing by itself, so the two failures
    // handed in stay the only ones.
    host.serve("/files/b.bin", PackageHost::Response::ok("bb").stalledAfter(1));
    store->setState(State::ready());
    store->setSilentUpdate(true);
    store->setPending({"a.bin", "b.bin"});
    const auto fail = [&] {
        store->handleDownloadEvent(DownloadEvent::failed("b.bin", "lost", true, DownloadEvent::Reason::connection()));
    };
    const auto retried = [&](int attempt) {
        return env.logLines().contains(QStringLiteral("silent update: retry %1 for b.bin").arg(attempt));
    };
    storeTime->advance(20s);
    fail();
    storeTime->advance(13s);
    fail();
    // The clock stands at 33 s, so 7 s more reach the first retry at 40 s.
    storeTime->advance(7s - 1ms);
    EXPECT_FALSE(retried(1));
    storeTime->advance(1ms);
    EXPECT_TRUE(retried(1));
    EXPECT_FALSE(retried(2));
    // From 40 s another 33 s lead to 73 s, which is 40 s after the second failure.
    storeTime->advance(33s - 1ms);
    EXPECT_FALSE(retried(2));
    storeTime->advance(1ms);
    EXPECT_TRUE(retried(2));
    EXPECT_TRUE(store->silentUpdate());
    downloader->cancelAll();
}

TEST_F(ModelStorePlanTest, ASilentFailureOfAPathNoLongerInTheManifestGivesUpAtOnce)
{
    auto store = storeWith({file("a.bin", "aaaa")});
    store->setSilentUpdate(true);
    // The path is planned but not in the manifest, so there is no entry from which it could be
    // fetched again.
    store->setPending({"gone.bin"});
    // The failure may be resumed, yet no retry is scheduled: the update has ended by the time this
    // call returns. The connection reason appears as the interrupted problem.
    store->handleDownloadEvent(DownloadEvent::failed("gone.bin", "lost", true, DownloadEvent::Reason::connection()));
    EXPECT_FALSE(store->silentUpdate());
    EXPECT_TRUE(store->pending().empty());
    EXPECT_EQ(store->silentError(), PackageProblem::interrupted());
    EXPECT_TRUE(env.logLines().contains("download failed gone.bin: lost resume=true"));
}

} // namespace
