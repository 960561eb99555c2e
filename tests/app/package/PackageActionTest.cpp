// The package action button's decisions: one action per status, the in-place cellular choice, and
// the consent question's flow against a real readiness over a loopback package host.
#include <memory>
#include <optional>
#include <vector>

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "ModelStoreTestSupport.h"
#include "app/package/Readiness.h"
#include "app/package/views/PackageActionContent.h"
#include "app/package/views/PackageActionModel.h"
#include "support/FakeTranscriber.h"
#include "support/QtPrinters.h"

using namespace quendal;
using namespace quendal::testing;
using State = ModelStore::State;
using Status = ReadinessPackageStatus;
using Kind = NetworkMonitor::Kind;
using Action = PackageActionContent;

TEST(PackageActionContentTest, OneActionPerStatusAndTheInPlaceCellularChoice)
{
    // `inPlace` tells whether the button itself offers the cellular choice. When it is false, a
    // missing package on cellular shows the same label as on wifi, and the question comes after
    // the tap.
    struct Case {
        Status status;
        Kind network;
        bool inPlace;
        Action expected;
    };
    // A default-constructed content stands for no button, and is what the statuses without an
    // action must equal.
    const Action none{};
    // The cellular choice needs three things at once: a missing package, a cellular network and
    // `inPlace`. Its label carries the size, 5'000'000 bytes as "5 MB". A failed status offers
    // "Retry" only when its second argument is true, and waiting for Wi-Fi is the one case that
    // carries an answer about cellular with it.
    const std::vector<Case> cases{
        {Status::missing(5'000'000), Kind::wifi, false, {Action::Kind::single, "Download now", std::nullopt}},
        {Status::missing(5'000'000), Kind::cellular, false, {Action::Kind::single, "Download now", std::nullopt}},
        {Status::missing(5'000'000), Kind::cellular, true, {Action::Kind::cellularChoice, "Download over cellular (5 MB)", std::nullopt}},
        {Status::missing(5'000'000), Kind::wifi, true, {Action::Kind::single, "Download now", std::nullopt}},
        {Status::waitingForWiFi(700), Kind::cellular, true, {Action::Kind::single, "Download over cellular now", true}},
        {Status::failed(PackageProblem::damaged(), true), Kind::wifi, false, {Action::Kind::single, "Retry", std::nullopt}},
        {Status::failed(PackageProblem::damaged(), false), Kind::wifi, false, none},
        {Status::offline(), Kind::offline, true, {Action::Kind::single, "Retry", std::nullopt}},
        {Status::downloading(1, 2), Kind::wifi, false, none},
        {Status::unknown(), Kind::wifi, false, none},
        {Status::preparing(), Kind::wifi, false, none},
        {Status::ready(), Kind::cellular, true, none},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Action::make(c.status, c.network, c.inPlace), c.expected)
            << c.status.text().toStdString() << " " << int(c.network) << " " << c.inPlace;
}

namespace {

class PackageActionTest : public ModelStoreFixture {
protected:
    // A package of 6 bytes, one file slow, that the store has checked and found missing, on
    // `kind`; the button's model over its readiness.
    void missingOn(Kind kind)
    {
        // The sizes add up to the 6 bytes the tests expect: "aaaa" is 4 and "bb" is 2. The slow
        // first file keeps the download running long enough for a test to see that state.
        hostPackage(host, {{"a.bin", PackageHost::Response::ok("aaaa").slow(300, 1)}, {"b.bin", PackageHost::Response::ok("bb")}});
        store = makeStore();
        checkAndWait(*store);
        // A failed ASSERT returns from the function it stands in, so it can be used only in
        // helpers that return void.
        ASSERT_EQ(store->state(), State::needsDownload(6));
        readiness = std::make_unique<Readiness>(*store, network, speech, LearnLanguage::de);
        // The kind is set before the model gets the readiness, so the model's first answer already
        // reflects the network under test.
        network.apply(kind);
        model.setReadiness(readiness.get());
    }

    // Runs the request a call makes and waits for its answer.
    template <class F> void answered(F call)
    {
        // The callback writes to this local, so the wait must see it run before the helper
        // returns.
        bool done = false;
        call([&] { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }

    // Counts requests for the two package files only. Fetching the manifest does not raise it, so
    // zero means that no file transfer has reached the host.
    int fileRequests() const { return int(host.requestsFor("/files/a.bin").size() + host.requestsFor("/files/b.bin").size()); }

    // Members are destroyed from the last to the first: the model goes before the readiness it was
    // given, and the readiness before the store and transcriber it was built from. Keep this order
    // when adding members.
    FakeTranscriber speech;
    std::unique_ptr<ModelStore> store;
    std::unique_ptr<Readiness> readiness;
    PackageActionModel model;
};

} // namespace

TEST_F(PackageActionTest, WithoutAReadinessNothingIsOffered)
{
    EXPECT_EQ(model.kind(), PackageActionModel::Kind::None);
    model.tap(); // nothing to ask
    EXPECT_FALSE(model.consentShown());
}

TEST_F(PackageActionTest, OnWifiDownloadNowStartsWithoutAsking)
{
    missingOn(Kind::wifi);
    EXPECT_EQ(model.kind(), PackageActionModel::Kind::Single);
    EXPECT_EQ(model.label(), "Download now");
    model.tap();
    // The tap only sets the request going, so the store's state has to be awaited.
    ASSERT_TRUE(waitUntil([&] { return store->state().is(State::Case::downloading); }));
    EXPECT_FALSE(model.consentShown());
    // Starting on wifi does not grant cellular: a download begun this way carries no permission
    // for mobile data.
    EXPECT_FALSE(store->downloadAllowsCellular());
    EXPECT_EQ(model.kind(), PackageActionModel::Kind::None); // downloading: no button
}

TEST_F(PackageActionTest, OnCellularTheConsentQuestionAsksAndItsAnswersRequest)
{
    missingOn(Kind::cellular);
    // Created after the setup, so it counts only the changes made by the question: one when it
    // opens and one when it is dismissed.
    QSignalSpy consent(&model, &PackageActionModel::consentChanged);

    // "Cancel" asks nothing and leaves no size behind.
    answered([&](auto done) { model.request(std::nullopt, done); });
    // A request without an answer on cellular does not start anything. It stores the missing size,
    // which is also the mark that the question is open.
    EXPECT_EQ(model.consentBytes(), 6);
    EXPECT_EQ(model.consentMessage(), "6 bytes. Over Wi-Fi it uses no mobile data; the download then waits for Wi-Fi.");
    model.dismissConsent();
    EXPECT_FALSE(model.consentShown());
    EXPECT_EQ(consent.count(), 2);
    // Gives a download started by mistake time to reach the host before the state and request
    // count are checked.
    spin(50);
    EXPECT_EQ(store->state(), State::needsDownload(6));
    EXPECT_EQ(fileRequests(), 0);

    // "Download over Wi-Fi": the download starts and waits for Wi-Fi.
    answered([&](auto done) { model.request(std::nullopt, done); });
    ASSERT_TRUE(model.consentShown());
    answered([&](auto done) {
        model.dismissConsent(); // the question closes before the answer is acted on
        // `false` is the learner's answer "not over cellular", unlike std::nullopt, which means
        // that no answer has been given and leads to the question.
        model.request(false, done);
    });
    EXPECT_FALSE(model.consentShown());
    EXPECT_EQ(readiness->packageStatus(), Status::waitingForWiFi(6));
    EXPECT_EQ(fileRequests(), 0);

    // Waiting for Wi-Fi: "Download over cellular now" allows cellular without asking again.
    EXPECT_EQ(model.label(), "Download over cellular now");
    // The content already carries the permission, so the tap passes it on as the answer and the
    // question is skipped.
    EXPECT_EQ(model.content().allowCellular, true);
    model.tap();
    // The longer limit leaves room for the slow file, since this waits for the whole package and
    // not just for the start.
    ASSERT_TRUE(waitUntil([&] { return store->state().is(State::Case::ready); }, 20000));
    EXPECT_FALSE(model.consentShown());
    EXPECT_TRUE(store->downloadAllowsCellular());
}

TEST_F(PackageActionTest, ChoosingCellularInTheQuestionDownloadsOverCellular)
{
    missingOn(Kind::cellular);
    model.tap();
    // tap() has no callback to wait for, so the question's appearance is polled.
    ASSERT_TRUE(waitUntil([&] { return model.consentShown(); }));
    model.chooseCellular(true);
    // The question closes within the call, before the download has started, hence no wait here but
    // one on the next line.
    EXPECT_FALSE(model.consentShown());
    ASSERT_TRUE(waitUntil([&] { return store->state().is(State::Case::downloading); }));
    EXPECT_TRUE(store->downloadAllowsCellular());
    EXPECT_TRUE(readiness->packageStatus().is(Status::Case::downloading));
}

TEST_F(PackageActionTest, TheInPlaceChoiceRequestsWithTheLearnersAnswerAndNeverAsks)
{
    missingOn(Kind::cellular);
    // Moves the decision into the button: the kind and label change at once, and the size
    // otherwise shown in the question appears in the label.
    model.setInPlaceCellularChoice(true);
    EXPECT_EQ(model.kind(), PackageActionModel::Kind::CellularChoice);
    EXPECT_EQ(model.label(), "Download over cellular (6 bytes)");
    model.downloadOverWifi();
    ASSERT_TRUE(waitUntil([&] { return store->state().is(State::Case::downloading); }));
    EXPECT_FALSE(model.consentShown());
    EXPECT_FALSE(store->downloadAllowsCellular());
    // The two layers differ on purpose: the store counts the download as started, while the
    // readiness reports it as waiting, because the network is cellular and the download may not
    // use it.
    EXPECT_EQ(readiness->packageStatus(), Status::waitingForWiFi(6));
}
