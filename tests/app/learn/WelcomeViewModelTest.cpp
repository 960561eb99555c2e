// The welcome's decisions: Continue on the native-language page, the level cards and their log
// line, the package step's bottom bar for every package status and the closing log line.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/foundation/settings/AppSettings.h"
#include "app/learn/welcome/WelcomeViewModel.h"
#include "support/FakeTranscriber.h"
#include "tests/app/learn/HomeTestSupport.h"
#include "tests/app/package/ModelStoreTestSupport.h"

using namespace quendal;
using namespace quendal::testing;
using Status = Readiness::PackageStatus;

namespace {

// A German vocabulary whose store suggests the first of `preferred`.
std::unique_ptr<VocabularyStore> vocabularyFor(TempAppEnvironment &env, const QStringList &preferred)
{
    // The vocabulary file has to be in the redirected resources before the store is built, because
    // the store starts loading on construction. The store works on the settings of `env`, so
    // callers declare `env` first and let it outlive the store.
    TempAppEnvironment::writeFileAt(env.redirectResources() + "/vocab_de.json", kHomeVocabulary);
    auto store = std::make_unique<VocabularyStore>(env.settings(), LearnLanguage::de, VocabularyStore::Setup{preferred, {}});
    // EXPECT rather than ASSERT, because a gtest ASSERT can only be used in a function returning
    // void.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !store->isLoading(); }, 5000));
    return store;
}

// Collects every marked code instead of stopping at the first, so two cards marked at once would
// fail the comparison too.
QStringList markedLevels(WelcomeViewModel &welcome)
{
    QStringList marked;
    for (const QVariantMap &row : welcome.levels()->rows())
        if (row.value("current").toBool())
            marked << row.value("code").toString();
    return marked;
}

} // namespace

// A suggestion is only an offer until Continue is pressed: the button already names Türkçe for
// "tr-TR", yet languageChosen() stays false. Confirming stores the short code "tr" and then asks
// for the level page.
TEST(WelcomeViewModel, ContinueOnTheNativeLanguagePageFollowsTheSuggestionOrTheChoice)
{
    TempAppEnvironment env;
    auto vocabulary = vocabularyFor(env, {"tr-TR"});
    WelcomeViewModel welcome;
    welcome.setVocabulary(vocabulary.get());
    EXPECT_EQ(welcome.continueText(), QString::fromUtf8("Continue with Türkçe"));
    ASSERT_FALSE(vocabulary->languageChosen());

    QSignalSpy pushed(&welcome, &WelcomeViewModel::pushRequested);
    welcome.confirmNativeLanguage();
    EXPECT_TRUE(vocabulary->languageChosen()) << "the suggestion is committed";
    EXPECT_EQ(env.settings().value("nativeLanguage").toString(), "tr");
    ASSERT_EQ(pushed.count(), 1);
    EXPECT_EQ(pushed.at(0).at(0).toString(), "level");

    vocabulary->setNativeLanguage("");
    EXPECT_EQ(welcome.continueText(), "Continue");
    EXPECT_TRUE(welcome.canContinue());
}

// "xx-YY" matches no language on offer, so there is no suggestion to commit. Confirming then does
// nothing at all, neither pushing a page nor choosing for the user, until a language is set in the
// store, which the button text follows.
TEST(WelcomeViewModel, WithoutAKnownNativeLanguageContinueWaitsForAChoice)
{
    TempAppEnvironment env;
    auto vocabulary = vocabularyFor(env, {"xx-YY"});
    WelcomeViewModel welcome;
    welcome.setVocabulary(vocabulary.get());
    EXPECT_EQ(welcome.continueText(), "Choose your native language");
    EXPECT_FALSE(welcome.canContinue());
    QSignalSpy pushed(&welcome, &WelcomeViewModel::pushRequested);
    welcome.confirmNativeLanguage();
    EXPECT_EQ(pushed.count(), 0);

    vocabulary->setNativeLanguage("uk");
    EXPECT_EQ(welcome.continueText(), QString::fromUtf8("Continue with Українська"));
}

TEST(WelcomeViewModel, ALevelCardStoresLogsAndMovesOnAndOnlyAStoredLevelIsMarked)
{
    TempAppEnvironment env;
    WelcomeViewModel welcome;
    // Before the settings come a card stores nothing.
    welcome.chooseLevel("C1");
    EXPECT_FALSE(env.settings().contains("learnerLevel"));
    welcome.setSettings(&env.settings());
    // One card for each level from A1 to C1, in that order, so index 4 is C1.
    ASSERT_EQ(welcome.levels()->count(), 5);
    EXPECT_EQ(welcome.levels()->get(0).value("title").toString(), QString::fromUtf8("I’m starting out"));
    EXPECT_EQ(welcome.levels()->get(4).value("identifier").toString(), "welcome.level.C1");
    EXPECT_TRUE(markedLevels(welcome).isEmpty()) << "the default A1 alone marks nothing";

    // Attached after the early tap on C1, so the single push counted below belongs to B1.
    QSignalSpy pushed(&welcome, &WelcomeViewModel::pushRequested);
    // One tap has three effects, each checked below: the level is stored, the setup page is
    // requested and a line is logged.
    welcome.chooseLevel("B1");
    EXPECT_EQ(env.settings().value("learnerLevel").toString(), "B1");
    EXPECT_EQ(markedLevels(welcome), QStringList{"B1"});
    ASSERT_EQ(pushed.count(), 1);
    EXPECT_EQ(pushed.at(0).at(0).toString(), "setup");
    EXPECT_TRUE(env.logLines().contains("welcome: level B1"));

    // A level written elsewhere (the level test) moves the mark.
    env.settings().setValue("learnerLevel", "A2");
    // The mark is read from the settings rather than remembered from the tap, so it leaves B1
    // without another call to chooseLevel().
    EXPECT_EQ(markedLevels(welcome), QStringList{"A2"});
}

// bottomBar() depends on the status alone, so each status can be checked without a store or a
// download.
TEST(WelcomeViewModel, TheBottomBarOfThePackageStepForEveryStatus)
{
    using Bar = WelcomeViewModel::BottomBar;
    // Shared by the three statuses in which no package is on its way: missing, failed and offline.
    // They are also the only ones whose first field is true. A failure gets this bar even when it
    // is marked as it is here, with a server problem and true.
    const Bar without{true, "Continue without the language package"};
    const std::vector<std::pair<Status, Bar>> cases{
        {Status::missing(5000), without},
        {Status::failed(PackageProblem::server(503), true), without},
        {Status::offline(), without},
        {Status::waitingForWiFi(700), {false, "Continue, downloads on Wi-Fi"}},
        {Status::downloading(300, 1000), {false, "Continue, download running"}},
        {Status::unknown(), {false, "Continue"}},
        {Status::preparing(), {false, "Continue"}},
        {Status::ready(), {false, "Start learning"}},
    };
    // Compares the whole bar, flag and text together, and prints the status so that a failing row
    // can be told from the others.
    for (const auto &[status, bar] : cases)
        EXPECT_EQ(WelcomeViewModel::bottomBar(status), bar) << status.text().toStdString();
}

namespace {

class WelcomePackageStep : public ModelStoreFixture {
protected:
    FakeTranscriber speech;
};

} // namespace

// The status is followed from the model store through Readiness to the welcome's texts. Setting
// the store's state directly moves the button title from one text to the next with no real
// download behind it.
TEST_F(WelcomePackageStep, TheClosingLineNamesTheStatusAtTheTapOrNoPackage)
{
    auto store = makeStore();
    Readiness readiness(*store, network, speech, LearnLanguage::de);
    WelcomeViewModel welcome;
    welcome.setReadiness(&readiness);
    EXPECT_EQ(welcome.packageFooter(),
              "Lessons, grammar, dialogs and races open as soon as the package is here. Until then you can look up "
              "words and speak your own words.");

    store->setState(ModelStore::State::downloading(10, 100));
    EXPECT_EQ(welcome.doneTitle(), "Continue, download running");
    store->setState(ModelStore::State::ready());
    EXPECT_EQ(welcome.doneTitle(), "Start learning");
    QSignalSpy finished(&welcome, &WelcomeViewModel::finished);
    // The argument decides the closing line: false logs the package status at that moment,
    // "ready", while true logs "without package" even though the package is ready. Both calls emit
    // finished().
    welcome.finish(false);
    welcome.finish(true);
    EXPECT_EQ(finished.count(), 2);
    // Read after both calls, since the list is a copy and would miss any line logged later.
    const QStringList lines = env.logLines();
    EXPECT_TRUE(lines.contains("welcome: done (package ready)")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("welcome: done (package without package)"));

    // The footer depends on the language learned. For German, words can be looked up before the
    // package is there; for English, words are listed among the things that wait for it.
    Readiness english(*store, network, speech, LearnLanguage::en);
    welcome.setReadiness(&english);
    EXPECT_EQ(welcome.packageFooter(), "Lessons, words, grammar, dialogs and races open as soon as the package is here.");
}
