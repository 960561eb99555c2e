// The readiness over a real model store on a loopback package host: capabilities, requests for
// the package, the automatic start on Wi-Fi, the wanted list and the content counter.
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include <QMetaEnum>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "ModelStoreTestSupport.h"
#include "app/package/Readiness.h"
#include "support/FakeTranscriber.h"
#include "support/QtPrinters.h"

using namespace quendal;
using namespace quendal::testing;
using State = ModelStore::State;
using Kind = NetworkMonitor::Kind;
using Outcome = Readiness::FetchOutcome;

namespace {

// Each test builds its own store and then a readiness on top of it. Locals are destroyed in
// reverse, so the readiness goes before the store it refers to.
class ReadinessTest : public ModelStoreFixture {
protected:
    // A package of two files (6 bytes, one of them slow) that the store has checked and found
    // missing.
    std::unique_ptr<ModelStore> missingStore(LearnLanguage language = LearnLanguage::de)
    {
        // The bodies hold 4 and 2 bytes, hence the 6 that tests expect as the download size. The
        // slow file keeps a download running long enough for its state to be seen.
        hostPackage(host, {{"a.bin", PackageHost::Response::ok("aaaa").slow(300, 1)}, {"b.bin", PackageHost::Response::ok("bb")}});
        auto store = makeStore(language);
        checkAndWait(*store);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_EQ(store->state(), State::needsDownload(6));
        return store;
    }

    std::unique_ptr<Readiness> readinessFor(ModelStore &store, LearnLanguage language = LearnLanguage::de)
    {
        return std::make_unique<Readiness>(store, network, speech, language);
    }

    // Runs a request and waits for its outcome.
    Outcome request(Readiness &readiness, std::optional<bool> allowCellular)
    {
        std::optional<Outcome> outcome;
        // The answer may come at once or only after a manifest check, so it is stored and the
        // event loop runs until it is there. A timeout fails the test, and the fallback value
        // spares it from reading an empty optional.
        readiness.requestPackage(allowCellular, [&](Outcome o) { outcome = o; });
        EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(Outcome::nothing());
    }

    // Counts transfers that reached the host for either file, so zero proves that no download was
    // begun.
    int fileRequests() const { return int(host.requestsFor("/files/a.bin").size() + host.requestsFor("/files/b.bin").size()); }

    FakeTranscriber speech;
};

struct CapabilityCase {
    LearnLanguage language;
    bool packageReady;
    bool speechReady;
    LearnCapabilities expected;
};

} // namespace

TEST_F(ReadinessTest, CapabilitiesFollowTheLanguageThePackageAndTheTranscriber)
{
    using C = LearnCapability;
    // The two sources add up independently: the package brings voices and the pronunciation check,
    // the transcriber brings speech recognition. Content is there from the start for German, but
    // English and Persian get it from their package.
    const std::vector<CapabilityCase> cases{
        {LearnLanguage::de, false, false, {C::content}},
        {LearnLanguage::de, true, false, {C::content, C::voices, C::pronunciationCheck}},
        {LearnLanguage::de, false, true, {C::content, C::speechRecognition}},
        {LearnLanguage::en, false, false, {}},
        {LearnLanguage::en, false, true, {C::speechRecognition}},
        {LearnLanguage::fa, true, true, {C::content, C::voices, C::pronunciationCheck, C::speechRecognition}},
    };
    // Persian's lessons are installed with its package.
    ASSERT_TRUE(env.writeFile("Models/fa/vocab.json", "{}"));
    for (const CapabilityCase &c : cases) {
        auto store = makeStore(c.language);
        // Both states are set before the readiness exists, so it must read them on its own instead
        // of relying on a change signal.
        store->setState(c.packageReady ? State::ready() : State::needsDownload(100));
        speech.setState(c.speechReady ? TranscriberState::ready() : TranscriberState::needsDownload());
        auto readiness = readinessFor(*store, c.language);
        EXPECT_EQ(readiness->capabilities(), c.expected) << c.language.rawValue().toStdString() << c.packageReady << c.speechReady;
    }
}

// A package without a language's lessons leaves that language empty: it is not called ready.
TEST_F(ReadinessTest, APackageWithoutTheLanguagesLessonsIsNotReadyForIt)
{
    using C = LearnCapability;
    for (const LearnLanguage language : {LearnLanguage::en, LearnLanguage::fa}) {
        SCOPED_TRACE(language.rawValue().toStdString());
        auto store = makeStore(language);
        store->setState(State::ready());
        auto readiness = readinessFor(*store, language);
        // The package is in place but holds no lessons, so fetching it again would not help: the
        // false marks the failure as one that cannot be retried.
        EXPECT_EQ(readiness->packageStatus(), Readiness::PackageStatus::failed(PackageProblem::noContent(), false));
        EXPECT_EQ(readiness->capabilities(), LearnCapabilities{});
        // Nothing is signalled after this write, so the same readiness must look at the folder
        // again when asked for its status.
        ASSERT_TRUE(env.writeFile("Models/" + language.rawValue() + "/vocab.json", "{}"));
        EXPECT_EQ(readiness->packageStatus(), Readiness::PackageStatus::ready());
        EXPECT_EQ(readiness->capabilities(), (LearnCapabilities{C::content, C::voices, C::pronunciationCheck}));
    }
    // German's are built in.
    auto store = makeStore(LearnLanguage::de);
    store->setState(State::ready());
    EXPECT_EQ(readinessFor(*store, LearnLanguage::de)->packageStatus(), Readiness::PackageStatus::ready());
}

TEST(ReadinessStatusCase, EveryStatusReachesTheViewsUnderItsOwnCase)
{
    const QMetaEnum meta = QMetaEnum::fromType<Readiness::StatusCase>();
    const Readiness::PackageStatus statuses[] = {
        Readiness::PackageStatus::missing(5),
        Readiness::PackageStatus::waitingForWiFi(5),
        Readiness::PackageStatus::downloading(1, 5),
        Readiness::PackageStatus::failed(PackageProblem::server(503), true),
        Readiness::PackageStatus::unknown(),
        Readiness::PackageStatus::offline(),
        Readiness::PackageStatus::preparing(),
        Readiness::PackageStatus::ready(),
    };
    // Ties the list above to the enum: a value added to the enum without a status here fails the
    // test.
    ASSERT_EQ(meta.keyCount(), int(std::size(statuses)));
    for (const auto &status : statuses) {
        // Enum keys start with a capital and case names do not, so "WaitingForWiFi" becomes
        // "waitingForWiFi" before the two are compared.
        QString key = QString::fromLatin1(meta.valueToKey(int(Readiness::statusCase(status))));
        key[0] = key[0].toLower();
        EXPECT_EQ(key, status.caseName());
    }
}

TEST_F(ReadinessTest, TheStatusIsAnnouncedWhenTheStoreOrTheNetworkChanges)
{
    auto store = makeStore();
    auto readiness = readinessFor(*store);
    QSignalSpy status(readiness.get(), &Readiness::packageStatusChanged);
    QSignalSpy capabilities(readiness.get(), &Readiness::capabilitiesChanged);
    EXPECT_EQ(readiness->packageStatus(), Readiness::PackageStatus::unknown());
    store->setState(State::needsDownload(10));
    network.apply(Kind::offline);
    EXPECT_EQ(readiness->packageStatusCase(), Readiness::StatusCase::Offline);
    store->setCellularChoice(true);
    speech.setState(TranscriberState::ready());
    // Four changes were made: store state, network, cellular choice and transcriber. The totals
    // fit a status signal for the first three and a capabilities signal for all four, since the
    // transcriber has no part in the package status.
    EXPECT_EQ(status.count(), 3);
    EXPECT_EQ(capabilities.count(), 4);
}

TEST_F(ReadinessTest, OnCellularARequestAsksForConsentFirstAndOnWifiItStarts)
{
    auto store = missingStore();
    auto readiness = readinessFor(*store);
    network.apply(Kind::cellular);
    // No choice is passed, so the request must come back with the 6 bytes to ask about and leave
    // the store alone.
    EXPECT_EQ(request(*readiness, std::nullopt), Outcome::needsCellularConsent(6));
    // Gives a download started by mistake the time to reach the host before the checks.
    spin(100);
    EXPECT_EQ(store->state(), State::needsDownload(6));
    EXPECT_EQ(fileRequests(), 0);
    // Asking for the package already counts as wanting it, before the question of cellular data is
    // answered. Wi-Fi can then start the download later on.
    EXPECT_TRUE(readiness->requested());
    EXPECT_TRUE(Readiness::isWanted(env.settings(), LearnLanguage::de));

    // The learner's answer: allowed, so the download runs on the metered network.
    EXPECT_EQ(request(*readiness, true), Outcome::started());
    EXPECT_TRUE(store->downloadAllowsCellular());
    ASSERT_TRUE(waitForState(*store, State::Case::ready));
}

// Runs the same test once for each network kind listed in the instantiation below.
class ReadinessWithoutConsentTest : public ReadinessTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(ReadinessWithoutConsentTest, OnWifiOrOfflineARequestStartsWithoutAsking)
{
    auto store = missingStore();
    auto readiness = readinessFor(*store);
    network.apply(GetParam());
    // Offline is only what the monitor was told. The request still starts the download, which is
    // left to wait for a connection.
    EXPECT_EQ(request(*readiness, std::nullopt), Outcome::started());
    EXPECT_TRUE(store->state().is(State::Case::downloading));
    // A start without a question must not be recorded as permission to use mobile data.
    EXPECT_FALSE(store->downloadAllowsCellular());
}

INSTANTIATE_TEST_SUITE_P(Networks, ReadinessWithoutConsentTest, ::testing::Values(Kind::wifi, Kind::offline));

TEST_F(ReadinessTest, AllowingCellularDuringAWaitingDownloadRestartsItOnce)
{
    const auto body = PackageHost::Response::generated(300'000, 4);
    // The body is sent slowly so that the transfer is still under way during the repeated requests
    // below.
    hostPackage(host, {{"model.pt", PackageHost::Response(body).slow(30, 20'000)}});
    auto store = makeStore();
    checkAndWait(*store);
    auto readiness = readinessFor(*store);
    network.apply(Kind::cellular);
    EXPECT_EQ(request(*readiness, std::nullopt), Outcome::needsCellularConsent(300'000));
    // Even a refusal starts the download; it is merely held back, with all 300'000 bytes
    // outstanding.
    EXPECT_EQ(request(*readiness, false), Outcome::started()); // refused: it waits for Wi-Fi
    EXPECT_EQ(readiness->packageStatus(), Readiness::PackageStatus::waitingForWiFi(300'000));

    EXPECT_EQ(request(*readiness, true), Outcome::started());
    // The permission is stored in the settings as well as being applied to this download.
    EXPECT_TRUE(env.settings().value(ModelStore::kCellularKey).toBool());
    EXPECT_TRUE(readiness->packageStatus().is(Readiness::PackageStatus::Case::downloading));
    // The download already runs with permission, so a second yes has nothing to change and must
    // not restart it.
    EXPECT_EQ(request(*readiness, true), Outcome::nothing());
    ASSERT_TRUE(waitForState(*store, State::Case::ready));
    EXPECT_EQ(host.requestsFor("/files/model.pt").size(), 1); // the held transfer never ran
}

TEST_F(ReadinessTest, ARequestWaitsForARunningCheckAndAReadyPackageAnswersNothing)
{
    hostPackage(host, {{"a.bin", PackageHost::Response::ok("aaaa")}});
    auto store = makeStore();
    auto readiness = readinessFor(*store);
    ASSERT_TRUE(store->state().is(State::Case::checking));
    // The store does not yet know what is missing, so the request has to wait for the check and
    // then act on its result.
    EXPECT_EQ(request(*readiness, std::nullopt), Outcome::started());
    // A single manifest request shows that the check was not run twice.
    EXPECT_EQ(manifestRequests(), 1);
    ASSERT_TRUE(waitForState(*store, State::Case::ready));

    // Clears the mark left by the first request, so that the one found below can only come from
    // the second. A ready package has nothing to fetch, yet the language is still marked as
    // wanted.
    env.settings().remove(Readiness::kWantedKey);
    EXPECT_EQ(request(*readiness, std::nullopt), Outcome::nothing());
    EXPECT_TRUE(Readiness::isWanted(env.settings(), LearnLanguage::de));
}

TEST_F(ReadinessTest, AFailedPackageIsCheckedAgainOrFetchedByWhatIsStillMissing)
{
    host.serve("/manifest.json", PackageHost::Response::withStatus(503));
    auto store = makeStore();
    checkAndWait(*store);
    ASSERT_EQ(store->state(), State::failed(PackageProblem::server(503), true));
    auto readiness = readinessFor(*store);
    EXPECT_EQ(request(*readiness, std::nullopt), Outcome::nothing()); // the fresh check failed again
    EXPECT_EQ(manifestRequests(), 2);

    hostPackage(host, {{"a.bin", PackageHost::Response::ok("aaaa")}, {"b.bin", PackageHost::Response::ok("bbb")}});
    network.apply(Kind::cellular);
    // The host now answers, so the repeated check succeeds and finds 4 + 3 = 7 bytes to fetch.
    EXPECT_EQ(request(*readiness, std::nullopt), Outcome::needsCellularConsent(7));
    EXPECT_EQ(store->state(), State::needsDownload(7));

    // With a manifest held, a failure is answered by the bytes still missing.
    store->setState(State::failed(PackageProblem::interrupted(), true));
    // The file and its digest beside it count as installed, which leaves the 3 bytes of b.bin out
    // of 7. The digest is taken from the manifest so that the two match.
    ASSERT_TRUE(env.writeFile("Models/a.bin", "aaaa"));
    ASSERT_TRUE(env.writeFile("Models/a.bin.sha256", store->manifest()->file("a.bin")->sha256.toUtf8()));
    EXPECT_EQ(request(*readiness, std::nullopt), Outcome::needsCellularConsent(3));
    // Still the three requests from before: the first check, its failed repeat and the successful
    // one. The last answer came from the manifest already held.
    EXPECT_EQ(manifestRequests(), 3);
}

TEST_F(ReadinessTest, RefreshStartsAWantedPackageOnWifiAndAsksTheTranscriber)
{
    HostedFile english{"a.bin", PackageHost::Response::ok("aaaa")};
    // Limits this file to English. The German store further down is therefore missing only the 2
    // bytes of b.bin.
    english.learn = "en";
    hostPackage(host, {english, {"b.bin", PackageHost::Response::ok("bb")}});
    Readiness::markWanted(env.settings(), LearnLanguage::en);
    // Holds back the transcriber's answer, so the test can look at the moment between the started
    // download and the end of the refresh.
    speech.holdRefresh = true;
    auto store = makeStore(LearnLanguage::en);
    auto readiness = readinessFor(*store, LearnLanguage::en);
    bool done = false;
    readiness->refresh([&] { done = true; });
    // The transcriber is asked after the store's check, so by this point the download must already
    // be running.
    ASSERT_TRUE(waitUntil([&] { return speech.refreshes == 1; }));
    EXPECT_FALSE(done); // still waiting for the transcriber
    // An automatic start counts as a request, just as if the learner had asked.
    EXPECT_TRUE(readiness->requested());
    EXPECT_TRUE(store->state().is(State::Case::downloading));
    EXPECT_TRUE(env.logLines().contains("package en: wanted and on Wi-Fi, downloading"));
    speech.finishRefresh();
    EXPECT_TRUE(done);

    // Not wanted, or not on Wi-Fi: the check alone.
    auto german = makeStore();
    auto other = readinessFor(*german);
    done = false;
    speech.holdRefresh = false;
    other->refresh([&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    // The check found what is missing, but German was never marked as wanted, so no download
    // follows even on Wi-Fi.
    EXPECT_EQ(german->state(), State::needsDownload(2));
    EXPECT_FALSE(other->requested());
    EXPECT_EQ(speech.refreshes, 1); // the transcriber's state is known by now
}

TEST_F(ReadinessTest, WifiRestartsAWantedOrRequestedPackageOnly)
{
    auto store = missingStore();
    auto readiness = readinessFor(*store);
    // Leaving Wi-Fi first makes the next step a real change of network, which is what triggers a
    // restart.
    network.apply(Kind::cellular);
    network.apply(Kind::wifi); // neither wanted nor requested
    spin(100);
    EXPECT_EQ(store->state(), State::needsDownload(6));

    // From here on the language is wanted, so the network is the one condition left to test.
    Readiness::markWanted(env.settings(), LearnLanguage::de);
    network.apply(Kind::cellular);
    network.apply(Kind::offline); // only Wi-Fi counts
    spin(50);
    EXPECT_EQ(store->state(), State::needsDownload(6));
    network.apply(Kind::wifi);
    ASSERT_TRUE(waitUntil([&] { return store->state().is(State::Case::downloading); }));

    // A failure for the connection is retried too; a server failure is not.
    store->setState(State::failed(PackageProblem::server(500), true));
    network.apply(Kind::offline);
    network.apply(Kind::wifi);
    spin(100);
    EXPECT_EQ(store->state(), State::failed(PackageProblem::server(500), true));
}

TEST_F(ReadinessTest, ContentArrivalsAreCountedForEnglishAndPersianOnly)
{
    for (const LearnLanguage language : LearnLanguage::allCases) {
        auto store = makeStore(language);
        auto readiness = readinessFor(*store, language);
        QSignalSpy generation(readiness.get(), &Readiness::contentGenerationChanged);
        // Calls the store's own callback directly, so an arrival is simulated without a download.
        store->onInstalled();
        store->onInstalled();
        // German's lessons are built in, so a package brings it no new content and neither the
        // counter nor its signal moves.
        const int expected = language == LearnLanguage::de ? 0 : 2;
        EXPECT_EQ(readiness->contentGeneration(), expected) << language.rawValue().toStdString();
        EXPECT_EQ(generation.count(), expected);
    }
}

TEST_F(ReadinessTest, CallbacksLeadToTheNewestReadinessAndDoNothingOnceItIsGone)
{
    auto store = makeStore(LearnLanguage::en);
    auto first = readinessFor(*store, LearnLanguage::en);
    // The store has one callback for installations, and the readiness built last takes it over.
    auto second = readinessFor(*store, LearnLanguage::en);
    store->onInstalled();
    EXPECT_EQ(first->contentGeneration(), 0);
    EXPECT_EQ(second->contentGeneration(), 1);

    // The callbacks still lead to this object after it is destroyed. They must notice that and do
    // nothing, and the older readiness does not get them back.
    second.reset();
    store->onInstalled();         // its target is gone: nothing
    network.apply(Kind::offline); // the same for the monitor
    network.apply(Kind::wifi);
    EXPECT_EQ(first->contentGeneration(), 0);
}

TEST_F(ReadinessTest, TheWantedListStaysSortedAndAKnownCodeWritesNothing)
{
    EXPECT_FALSE(Readiness::isWanted(env.settings(), LearnLanguage::de));
    // The order is deliberately unsorted: a needless rewrite would sort it to "de", "fa", so
    // finding it unchanged proves that nothing was written.
    env.settings().setValue(Readiness::kWantedKey, QStringList{"fa", "de"});
    Readiness::markWanted(env.settings(), LearnLanguage::de);
    EXPECT_EQ(env.settings().value(Readiness::kWantedKey).toStringList(), (QStringList{"fa", "de"})); // untouched
    env.settings().setValue(Readiness::kWantedKey, QStringList{"de", "fa"});
    // A new code falls between the two existing ones, so appending it at the end would not pass.
    Readiness::markWanted(env.settings(), LearnLanguage::en);
    EXPECT_EQ(env.settings().value(Readiness::kWantedKey).toStringList(), (QStringList{"de", "en", "fa"}));
    EXPECT_TRUE(Readiness::isWanted(env.settings(), LearnLanguage::en));
}
