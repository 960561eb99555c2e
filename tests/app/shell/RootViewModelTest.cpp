// The root view's decisions: the start tab, the welcome, the legacy data, the Learn badge, and
// when the package is refreshed, checked for updates, asked for a level and rebuilt.
#include <memory>
#include <optional>
#include <vector>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/foundation/settings/AppSettings.h"
#include "app/package/Readiness.h"
#include "app/shell/RootLaunch.h"
#include "app/shell/RootViewModel.h"
#include "support/FakeTranscriber.h"
#include "support/QtPrinters.h"
#include "tests/app/package/ModelStoreTestSupport.h"

using namespace quendal;
using namespace quendal::testing;
using State = ModelStore::State;
using Kind = NetworkMonitor::Kind;

namespace {

// Feeds a RootViewModel with stored settings, package stores in chosen states and readiness
// objects, and checks what it decides and what it asks for. The start tab is settled when the
// model is built, the welcome and the clean-up of old data in appear(), so settings have to be
// written before the step that reads them. Package tests hand over a store with setModels() and
// then its readiness with setReadiness(). Effects are read from the settings, the fixture's
// recorded calls and the requests its host received, with spies counting signals and waits where
// an effect comes through the event loop.
class RootViewModelTest : public ModelStoreFixture {
protected:
    // Takes the language from the store, so the two cannot disagree, and shares the fixture's
    // network, through which a test changes the connection. The readiness refers to the store, so
    // tests create the store first and it is destroyed last.
    std::unique_ptr<Readiness> readinessFor(ModelStore &store)
    {
        return std::make_unique<Readiness>(store, network, speech, store.language());
    }

    // The table tests run all their cases over one settings store, so keys left by one case would
    // decide the next. They are removed, not emptied, because a stored empty start word still
    // counts as a start word.
    void clearStartKeys()
    {
        for (const char *key : {RootLaunch::kTabKey, RootLaunch::kRoadKey, RootLaunch::kWordKey, RootLaunch::kTopicKey,
                                RootLaunch::kWelcomeKey, "didShowWelcome"})
            env.settings().remove(QLatin1String(key));
    }

    // A key that was never written reads as an empty list, which is how the tests see that no
    // level was asked for.
    QStringList wantedLevels(LearnLanguage language)
    {
        return env.settings().value(QStringLiteral("wantedLevels") + language.suffix()).toStringList();
    }

    FakeTranscriber speech;
};

// An absent optional leaves its key out of the settings, which differs from storing an empty text:
// no tab with an empty word opens practice, no tab and no word opens way.
struct StartTabCase {
    std::optional<QString> tab;
    std::optional<QString> word;
    RootArea expected;
};

struct WelcomeCase {
    const char *what;
    bool didShowWelcome;
    const char *startKey; // set to an empty text; null: none
    // Stores the welcome key as true, which wins over both an earlier showing and a start key.
    bool forced;
    bool expected;
};

// The network is part of the case because the same store state can read differently:
// needsDownload(100) is "missing" on Wi-Fi and "offline" without a connection, while the badge is
// 1 for both.
struct BadgeCase {
    State state;
    Kind network;
    const char *status;
    int badge;
};

} // namespace

TEST_F(RootViewModelTest, TheStartTabComesFromTheStartNameOrTheStartWord)
{
    using A = RootArea;
    const std::vector<StartTabCase> cases{
        {"way", {}, A::way},           {"road", {}, A::way},           {"sounds", {}, A::way},
        {"learn", {}, A::way},         {"play", {}, A::play},          {"race", {}, A::play},
        {"games", {}, A::play},        {"practice", {}, A::practice},  {"speak", {}, A::practice},
        {"freeSpeech", {}, A::practice}, {"spelling", {}, A::practice}, {"words", {}, A::words},
        {"myWords", {}, A::words},     {"progress", {}, A::progress},
        // Exact names only; anything else falls back to Speak with a start word, else Learn.
        {"Race", {}, A::way},          {"Race", "Haus", A::practice},  {"", {}, A::way},
        {{}, "Haus", A::practice},     {{}, "", A::practice},          {{}, {}, A::way},
        {"progress", "Haus", A::progress},
    };
    for (const StartTabCase &c : cases) {
        clearStartKeys();
        if (c.tab)
            env.settings().setValue(RootLaunch::kTabKey, *c.tab);
        if (c.word)
            env.settings().setValue(RootLaunch::kWordKey, *c.word);
        // Built only after the case's keys are stored, since the start tab is checked without
        // appear(). For "Race" with "Haus" the name matches nothing, so the start word leads to
        // practice, while "progress" with "Haus" keeps the named tab.
        RootViewModel model(env.settings(), nullptr);
        EXPECT_EQ(model.area(), c.expected) << c.tab.value_or("<none>").toStdString() << " / "
                                            << c.word.value_or("<none>").toStdString();
    }
}

TEST_F(RootViewModelTest, TheWelcomeComesUpOnAFirstLaunchUnlessAStartKeyKeepsItAway)
{
    const std::vector<WelcomeCase> cases{
        {"first launch", false, nullptr, false, true},
        {"first launch, start tab", false, RootLaunch::kTabKey, false, false},
        {"first launch, empty start road", false, RootLaunch::kRoadKey, false, false},
        {"first launch, start word", false, RootLaunch::kWordKey, false, false},
        {"first launch, start topic", false, RootLaunch::kTopicKey, false, false},
        {"shown before", true, nullptr, false, false},
        {"shown before, forced", true, nullptr, true, true},
        {"start tab, forced", false, RootLaunch::kTabKey, true, true},
    };
    for (const WelcomeCase &c : cases) {
        clearStartKeys();
        env.settings().setValue(QStringLiteral("didShowWelcome"), c.didShowWelcome);
        // The start key is stored without any text: its presence alone keeps the welcome away.
        if (c.startKey)
            env.settings().setValue(QLatin1String(c.startKey), QString());
        if (c.forced)
            env.settings().setValue(RootLaunch::kWelcomeKey, true);
        RootViewModel model(env.settings(), nullptr);
        EXPECT_FALSE(model.showWelcome()) << c.what; // only when shown
        model.appear();
        EXPECT_EQ(model.showWelcome(), c.expected) << c.what;
    }
}

TEST_F(RootViewModelTest, ClosingTheWelcomeRecordsItAndAForcedWelcomeComesBackAtEveryAppearance)
{
    RootViewModel first(env.settings(), nullptr);
    first.appear();
    ASSERT_TRUE(first.showWelcome());
    QSignalSpy shown(&first, &RootViewModel::showWelcomeChanged);
    first.dismissWelcome();
    EXPECT_FALSE(first.showWelcome());
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(env.settings().value(QStringLiteral("didShowWelcome")).toBool());

    // A second model over the same settings acts as the next launch and must find the welcome
    // recorded by the first.
    RootViewModel second(env.settings(), nullptr);
    second.appear();
    EXPECT_FALSE(second.showWelcome());

    // Stored once, ahead of the loop. Dismissing does not clear it, so the second round shows the
    // welcome again although didShowWelcome is already true.
    env.settings().setValue(RootLaunch::kWelcomeKey, true);
    for (int appearance = 0; appearance < 2; ++appearance) {
        RootViewModel forced(env.settings(), nullptr);
        forced.appear();
        EXPECT_TRUE(forced.showWelcome());
        forced.dismissWelcome();
        EXPECT_TRUE(env.settings().value(QStringLiteral("didShowWelcome")).toBool());
    }
}

TEST_F(RootViewModelTest, AppearingRemovesTheVideosOfEarlierVersionsAndTheirRoadRecords)
{
    ASSERT_TRUE(env.writeFile("Videos/willkommen/de.mp4", "old video"));
    ASSERT_TRUE(env.writeFile("Videos/index.json", "{}"));
    // This file and roadProgress below sit next to what is removed, to catch a clean-up that takes
    // the whole support directory or every road key.
    ASSERT_TRUE(env.writeFile("Models/keep.bin", "package"));
    env.settings().setValue(QStringLiteral("roadRecordRuns"), QStringLiteral("[1,2]"));
    env.settings().setValue(QStringLiteral("roadProgress"), QStringLiteral("{}"));

    RootViewModel model(env.settings(), nullptr);
    model.appear();
    EXPECT_FALSE(QFileInfo::exists(env.path("Videos")));
    EXPECT_FALSE(env.settings().contains(QStringLiteral("roadRecordRuns")));
    EXPECT_TRUE(QFileInfo::exists(env.path("Models/keep.bin")));
    EXPECT_TRUE(env.settings().contains(QStringLiteral("roadProgress")));

    model.appear(); // nothing left to remove is no failure
    EXPECT_FALSE(QFileInfo::exists(env.path("Videos")));
}

TEST_F(RootViewModelTest, ALinkNamedVideosGoesWithoutWhatItPointsTo)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    ASSERT_TRUE(TempAppEnvironment::writeFileAt(elsewhere.filePath("mine.txt"), "not the app's"));
    // Creating a link does not create the directories above it, so the support directory must
    // exist first.
    ASSERT_TRUE(QDir().mkpath(env.applicationSupportDir()));
    ASSERT_TRUE(QFile::link(elsewhere.path(), env.path("Videos")));

    RootViewModel model(env.settings(), nullptr);
    model.appear();
    // Asks about the link itself, because an existence check follows it and would describe the
    // target directory instead.
    EXPECT_FALSE(QFileInfo(env.path("Videos")).isSymLink());
    // A recursive removal that followed the link would have deleted this file.
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath("mine.txt")));
}

TEST_F(RootViewModelTest, TheLearnTabShowsABadgeWhileThePackageNeedsAttention)
{
    const std::vector<BadgeCase> cases{
        {State::checking(), Kind::wifi, "unknown", 0},
        {State::ready(), Kind::wifi, "ready", 0},
        {State::needsDownload(100), Kind::wifi, "missing", 1},
        {State::needsDownload(100), Kind::offline, "offline", 1},
        {State::downloading(10, 100), Kind::cellular, "waitingForWiFi", 1},
        {State::downloading(10, 100), Kind::wifi, "downloading", 1},
        {State::failed(PackageProblem::server(503), true), Kind::wifi, "failed", 1},
        {State::compiling(), Kind::wifi, "preparing", 1},
    };
    // One store, readiness and model go through all cases in turn, so the badge must follow
    // changes both up and down, not just start out right.
    auto store = makeStore();
    auto readiness = readinessFor(*store);
    RootViewModel model(env.settings(), nullptr);
    model.setModels(store.get());
    model.setReadiness(readiness.get());
    for (const BadgeCase &c : cases) {
        network.apply(c.network);
        store->setState(c.state);
        // Confirms that the case really produced the intended status, so that a failure in the
        // badge checks below points at the model.
        ASSERT_EQ(readiness->packageStatus().caseName(), c.status);
        EXPECT_EQ(model.learnBadge(), c.badge) << c.status;
        const QList<QVariantMap> &rows = model.tabs()->rows();
        // Has to stop the test on failure, as the next check reads row 0.
        ASSERT_EQ(rows.size(), 5);
        EXPECT_EQ(rows[0].value("badge").toInt(), c.badge) << c.status;
        for (int i = 1; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].value("badge").toInt(), 0) << c.status;
    }
}

TEST_F(RootViewModelTest, TheTabsAreTheFiveAreasWithTheirTitlesAndSymbols)
{
    RootViewModel model(env.settings(), nullptr);
    QStringList rows;
    // Each row becomes one text of area, title and symbol, so a single comparison covers the
    // content and the order of the tabs.
    for (const QVariantMap &row : model.tabs()->rows())
        rows << row.value("area").toString() + " " + row.value("title").toString() + " " + row.value("symbol").toString();
    EXPECT_EQ(rows, (QStringList{"way Learn book.fill", "play Play flag.checkered", "practice Speak mic.fill",
                                 "words Words character.book.closed.fill",
                                 "progress Progress chart.line.uptrend.xyaxis"}));
    model.setAreaText(QStringLiteral("words"));
    EXPECT_EQ(model.area(), RootArea::words);
    model.setAreaText(QStringLiteral("Words")); // no such area: the selection stays
    EXPECT_EQ(model.area(), RootArea::words);
}

TEST_F(RootViewModelTest, AChangedLevelOfTheLearningLanguageIsAskedOfThePackageOnce)
{
    auto store = makeStore(LearnLanguage::en);
    RootViewModel model(env.settings(), nullptr);
    model.setModels(store.get());
    EXPECT_EQ(model.levelRaw(), "A1");
    QSignalSpy level(&model, &RootViewModel::levelRawChanged);

    // The key without a suffix belongs to German. The model follows the English store, so this
    // write must neither change its level nor ask for anything.
    env.settings().setValue(QStringLiteral("learnerLevel"), QStringLiteral("C1")); // German's level
    EXPECT_TRUE(wantedLevels(LearnLanguage::en).isEmpty());
    env.settings().setValue(QStringLiteral("learnerLevel-en"), QStringLiteral("B1"));
    env.settings().setValue(QStringLiteral("learnerLevel-en"), QStringLiteral("B1")); // the same again
    EXPECT_EQ(model.levelRaw(), "B1");
    // Three writes, one signal: C1 was for another language and the second B1 changed nothing.
    EXPECT_EQ(level.count(), 1);
    EXPECT_EQ(wantedLevels(LearnLanguage::en), QStringList{"B1"});
    EXPECT_TRUE(wantedLevels(LearnLanguage::de).isEmpty());
}

TEST_F(RootViewModelTest, ThePackageBecomingReadyIsAskedForTheStoredLevel)
{
    // A store that is ready when it is handed in asks for nothing: only changes count.
    auto readyStore = makeStore();
    // Set before the model knows the store, so the model never sees the change to ready.
    readyStore->setState(State::ready());
    RootViewModel model(env.settings(), nullptr);
    model.setModels(readyStore.get());
    EXPECT_TRUE(wantedLevels(LearnLanguage::de).isEmpty());

    // Leaves the ready state, so that setting it again below is a real change.
    readyStore->setState(State::compiling());
    EXPECT_TRUE(wantedLevels(LearnLanguage::de).isEmpty());
    readyStore->setState(State::ready());
    EXPECT_EQ(wantedLevels(LearnLanguage::de), QStringList{"A1"}); // nothing stored: A1

    auto english = makeStore(LearnLanguage::en);
    env.settings().setValue(QStringLiteral("learnerLevel-en"), QStringLiteral("B2"));
    // Hands over a store of another language. The level asked for must now come from
    // learnerLevel-en, not from the A1 used for German.
    model.setModels(english.get());
    english->setState(State::ready());
    EXPECT_EQ(wantedLevels(LearnLanguage::en), QStringList{"B2"});
}

TEST_F(RootViewModelTest, BecomingActiveChecksForAnUpdateAndOtherStatesDoNothing)
{
    auto store = makeStore();
    store->setState(State::ready());
    RootViewModel model(env.settings(), nullptr);
    model.setModels(store.get());
    // The three states that are not active come first, so the empty call list proves that none of
    // them started an update.
    model.applicationStateChanged(Qt::ApplicationInactive);
    model.applicationStateChanged(Qt::ApplicationHidden);
    model.applicationStateChanged(Qt::ApplicationSuspended);
    EXPECT_TRUE(calls.empty());
    model.applicationStateChanged(Qt::ApplicationActive);
    // Comparing the whole list also catches a second update or any other recorded call.
    EXPECT_EQ(calls, (std::vector<std::string>{"runSilentUpdate"}));
}

TEST_F(RootViewModelTest, NewPackageContentAsksForOneRebuild)
{
    auto store = makeStore(LearnLanguage::en);
    auto readiness = readinessFor(*store);
    RootViewModel model(env.settings(), nullptr);
    model.setModels(store.get());
    model.setReadiness(readiness.get());
    QSignalSpy arrived(&model, &RootViewModel::contentArrived);
    store->onInstalled();
    // The signal is not sent from within onInstalled() but later from the event loop, so it cannot
    // have arrived yet.
    EXPECT_EQ(arrived.count(), 0); // after the readiness's own handlers
    ASSERT_TRUE(waitUntil([&] { return arrived.count() == 1; }));

    // The rebuilt container's readiness counts from 0 again: that is no new content.
    auto rebuilt = readinessFor(*store);
    // The first readiness stood at 1 and this one starts at 0. The installation below takes it to
    // 1 again, which must still count as new, so the model cannot go on comparing with the old
    // readiness's number.
    model.setReadiness(rebuilt.get());
    spin(20);
    EXPECT_EQ(arrived.count(), 1);
    store->onInstalled(); // now points at the newest readiness
    ASSERT_TRUE(waitUntil([&] { return arrived.count() == 2; }));

    // German content is built in: an installation there counts nothing.
    auto german = makeStore();
    auto germanReadiness = readinessFor(*german);
    // Only the readiness is exchanged here; the model keeps the English store. That is enough,
    // since the count of new content is the readiness's.
    model.setReadiness(germanReadiness.get());
    german->onInstalled();
    spin(20);
    EXPECT_EQ(arrived.count(), 2);
}

TEST_F(RootViewModelTest, EveryReadinessHandedToTheShownViewIsRefreshed)
{
    // Offers a package of one small file, so the check can succeed and find something that is not
    // installed.
    hostPackage(host, {{"a.bin", PackageHost::Response::ok("aaaa")}});
    auto store = makeStore();
    auto readiness = readinessFor(*store);
    RootViewModel model(env.settings(), nullptr);
    QSignalSpy ended(&model, &RootViewModel::packageCheckEnded);
    model.setModels(store.get());
    model.setReadiness(readiness.get());
    // Gives a check started too early 50 ms to reach the host, where it would be counted.
    spin(50);
    EXPECT_EQ(manifestRequests(), 0); // not before the view is shown
    model.appear();
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
    // Missing rather than Failed: the manifest was read, and the file it names is not there yet.
    EXPECT_EQ(readiness->packageStatusCase(), Readiness::StatusCase::Missing);

    auto other = makeStore(LearnLanguage::en);
    auto otherReadiness = readinessFor(*other);
    model.setModels(other.get());
    // No second appear(): the view is already shown, so handing over the readiness must start its
    // check by itself.
    model.setReadiness(otherReadiness.get());
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 2; }));
    // The new store has left its first state, so the second check ran on it and not on the earlier
    // store.
    EXPECT_FALSE(other->state().is(State::Case::checking));
}
