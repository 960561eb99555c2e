// The service container: the order of its members, its serial, what a rebuild keeps and what it
// renews, and callbacks that lead only to the newest container.
#include <memory>
#include <stdexcept>
#include <vector>

#include <QDir>
#include <gtest/gtest.h>

#include "ContainerTestSupport.h"
#include "app/foundation/content/ContentStore.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/stores/CustomRoadStore.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/foundation/stores/WordProgressStore.h"
#include "app/foundation/errors/ErrorCardServices.h"
#include "app/package/Readiness.h"
#include "app/road/model/RoadCatalog.h"
#include "app/shell/AppServices.h"
#include "app/words/WordsEnvironment.h"
#include "app/audio/sentences/SentenceLibrary.h"
#include "app/speech/HyphenationDictionary.h"
#include "app/package/Transcriber.h"
#include "support/QtPrinters.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

class AppServicesTest : public ::testing::Test {
protected:
    // Without a usable temporary folder the test stops here, before any container is built.
    void SetUp() override { ASSERT_TRUE(env.isValid()); }

    // With no `previous` a container is made from scratch; with one it is a rebuild that takes
    // over the package store and the transcriber. Both use the same makers, so changes to
    // `container.makers` affect the next build.
    std::unique_ptr<AppServices> build(const AppServices *previous = nullptr)
    {
        return std::make_unique<AppServices>(previous, container.makers);
    }

    // Cleaned in the same way as the folders it is compared with, so that a doubled or trailing
    // slash cannot make equal paths differ.
    QString modelsFolder() const { return QDir::cleanPath(env.path(QStringLiteral("Models"))); }

    // Every member as an untyped pointer, in the container's order.
    static std::vector<const void *> members(const AppServices &s)
    {
        // The positions matter: the test of a rebuild picks out index 1 (models) and index 10
        // (speech). If a member is added or moved here, those numbers have to follow.
        return {s.store().get(),   s.models().get(),     s.wordList().get(), s.customRoads().get(),
                s.catalog().get(), s.wordProgress().get(), s.vocabulary().get(), s.learning().get(),
                s.content().get(), s.sentences().get(),  s.speech().get(),   s.readiness().get()};
    }

    // Declared before `container`, which is constructed from it.
    TempAppEnvironment env;
    ContainerMakers container{env};
};

} // namespace

TEST_F(AppServicesTest, TheNineStoresComeFirstInTheirOrderThenThePackageStoreAndTheTranscriber)
{
    auto first = build();
    const std::vector<std::string> stores{"RecordingStore", "WordListStore",  "CustomRoadStore",
                                          "RoadCatalog",    "WordProgressStore", "VocabularyStore",
                                          "LearningStore",  "ContentStore",   "SentenceLibrary"};
    std::vector<std::string> expected = stores;
    // Added to the copy only; `stores` stays at nine names because the rebuild below is compared
    // with it.
    expected.insert(expected.end(), {"ModelStore", "Transcriber"});
    EXPECT_EQ(container.order, expected);

    // Emptied so that the list holds only what the rebuild makes.
    container.order.clear();
    auto rebuilt = build(first.get());
    EXPECT_EQ(container.order, stores); // the package machinery is kept, not made
}

TEST_F(AppServicesTest, EachContainerTakesTheNextSerial)
{
    // Asking for the next serial does not use it up: the first container still gets this number.
    // The test counts from here because the serial is shared by the whole process, and other tests
    // may have moved it on.
    const qint64 next = AppServices::nextSerial();
    auto first = build();
    EXPECT_EQ(first->serial(), next);
    auto second = build(first.get());
    auto third = build();
    EXPECT_EQ(second->serial(), next + 1);
    EXPECT_EQ(third->serial(), next + 2);
    EXPECT_EQ(AppServices::nextSerial(), next + 3);
}

TEST_F(AppServicesTest, EveryContainerKeepsTheRunsSettingsStoreAndNoneIsMadeWithoutIt)
{
    auto first = build();
    auto rebuilt = build(first.get());
    auto renewed = build();
    // Addresses are compared, so each container must use the very same settings object, not an
    // equal copy.
    for (const AppServices *services : {first.get(), rebuilt.get(), renewed.get()})
        EXPECT_EQ(&services->settings(), &env.settings());

    // The settings are required: without them the constructor throws, and no half-built container
    // is left.
    container.makers.settings = nullptr;
    EXPECT_THROW(build(), std::invalid_argument);
}

TEST_F(AppServicesTest, NewPackageContentKeepsThePackageStoreAndTheTranscriberOnly)
{
    env.settings().setValue(QStringLiteral("learnLanguage"), QStringLiteral("en"));
    auto first = build();
    // Called by hand in place of a real installation; it raises the content generation of the
    // current container's readiness from 0 to 1.
    first->models()->onInstalled();
    ASSERT_EQ(first->readiness()->contentGeneration(), 1);

    auto rebuilt = build(first.get());
    // Both containers are alive while their addresses are compared. Otherwise a new object could
    // land on a freed address and look as if it had been kept.
    const std::vector<const void *> before = members(*first);
    const std::vector<const void *> after = members(*rebuilt);
    for (std::size_t i = 0; i < before.size(); ++i) {
        const bool kept = i == 1 || i == 10; // models, speech
        EXPECT_EQ(before[i] == after[i], kept) << "member " << i;
    }
    // The readiness is a new one, so it counts from zero again although the package store it works
    // with was kept.
    EXPECT_EQ(rebuilt->readiness()->contentGeneration(), 0);
    EXPECT_EQ(rebuilt->readiness()->language(), LearnLanguage::en);
    // German content lies directly in the models folder, while other languages have a subfolder
    // named after their code. If there is no folder at all, the empty string makes the comparison
    // fail without an exception.
    EXPECT_EQ(QDir::cleanPath(rebuilt->sentences()->folder().value_or(QString())), modelsFolder() + QStringLiteral("/en"));
    EXPECT_TRUE(rebuilt->sentences()->packs().empty());
}

TEST_F(AppServicesTest, ALanguageChangeRenewsEveryMemberOverTheNewLanguage)
{
    auto german = build();
    EXPECT_EQ(QDir::cleanPath(german->sentences()->folder().value_or(QString())), modelsFolder());
    env.settings().setValue(QStringLiteral("learnLanguage"), QStringLiteral("fa"));
    // Built without a previous container, so even the package store and the transcriber are new.
    auto persian = build();
    const std::vector<const void *> before = members(*german);
    const std::vector<const void *> after = members(*persian);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_NE(before[i], after[i]) << "member " << i;
    // The changed setting has to reach the container and its package store alike.
    EXPECT_EQ(persian->language(), LearnLanguage::fa);
    EXPECT_EQ(persian->models()->language(), LearnLanguage::fa);
    // The written syllables are the process's: no container loads the patterns again.
    EXPECT_EQ(&persian->syllables(), &german->syllables());
    EXPECT_EQ(&persian->syllables(), &HyphenationDictionary::shared().syllables());
    // A launch key opens its screen once per run, whichever container is current.
    EXPECT_EQ(&persian->launch(), &german->launch());
    EXPECT_EQ(&persian->words().launch(), &german->launch());
    EXPECT_EQ(QDir::cleanPath(persian->sentences()->folder().value_or(QString())), modelsFolder() + QStringLiteral("/fa"));
}

TEST_F(AppServicesTest, AnUnknownStoredCodeBuildsAGermanContainer)
{
    // Codes are matched exactly: "en" is known, but "EN" is not and falls back to German.
    env.settings().setValue(QStringLiteral("learnLanguage"), QStringLiteral("EN"));
    auto services = build();
    EXPECT_EQ(services->readiness()->language(), LearnLanguage::de);
    EXPECT_EQ(QDir::cleanPath(services->sentences()->folder().value_or(QString())), modelsFolder());
}

TEST_F(AppServicesTest, CallbacksReachOnlyTheNewestContainerAndNothingOnceItIsGone)
{
    env.settings().setValue(QStringLiteral("learnLanguage"), QStringLiteral("en"));
    auto first = build();
    auto second = build(first.get());
    // Held by the test itself, so that the store outlives both containers and can still call back
    // below.
    const std::shared_ptr<ModelStore> models = second->models();
    models->onInstalled();
    // Both containers share this package store, yet only the second one may hear from it.
    EXPECT_EQ(first->readiness()->contentGeneration(), 0);
    EXPECT_EQ(second->readiness()->contentGeneration(), 1);

    // Own words reach the vocabulary through the container's word list, while it lives.
    ASSERT_TRUE(second->wordList()->add("Haus"));
    const std::shared_ptr<VocabularyStore> vocabulary = second->vocabulary();
    // Added as "Haus" and looked up as "haus": the lookup does not depend on the capital letter.
    EXPECT_TRUE(vocabulary->customWord(QStringLiteral("haus")));

    second.reset();
    first.reset();
    // The vocabulary is still alive, but the word list it asked is gone with its container, so the
    // answer changes from true to false.
    EXPECT_FALSE(vocabulary->customWord(QStringLiteral("haus")));
    models->onInstalled();                                // no readiness is left: nothing happens
    container.network.apply(NetworkMonitor::Kind::offline); // the same for the monitor's callback
    container.network.apply(NetworkMonitor::Kind::wifi);
    // Getting this far without a crash is the result: the callbacks above had no container left to
    // reach.
    SUCCEED();
}

TEST_F(AppServicesTest, TheRoadCatalogueReadsItsWordBankAfterTheContainerIsBuilt)
{
    auto german = build();
    const std::shared_ptr<RoadCatalog> catalog = german->catalog();
    // The word bank is not ready when the constructor returns, so the test waits for it.
    ASSERT_TRUE(waitUntil([&] { return catalog->isLoaded(); }));
    ASSERT_TRUE(catalog->wordBank());
    EXPECT_FALSE(catalog->wordBank()->entries().empty());

    // English has no word bank until its package brings one.
    env.settings().setValue(QStringLiteral("learnLanguage"), QStringLiteral("en"));
    auto english = build();
    // Loaded means that the attempt is over, not that a word bank was found; a missing one also
    // ends the wait and leaves a line in the log.
    ASSERT_TRUE(waitUntil([&] { return english->catalog()->isLoaded(); }));
    EXPECT_FALSE(english->catalog()->wordBank());
    EXPECT_TRUE(env.logLines().contains(QStringLiteral("wordbank: missing or unreadable")));
}

TEST_F(AppServicesTest, TheErrorCentreReadsTheContainerWithoutKeepingItAlive)
{
    auto services = build();
    const std::shared_ptr<AppServicesView> view = services->errorCenterView();
    EXPECT_EQ(view->models()->stateCaseText(), "checking");
    EXPECT_EQ(view->sentences()->statusLine(), services->sentences()->statusLine());
    const ErrorCardServices card = view->cardServices();
    ASSERT_TRUE(card.models && card.levels && card.readiness);
    // The request is stored in the settings, where isWanted() finds it for German, the language
    // used when none is set.
    card.readiness->requestPackage(false);
    EXPECT_TRUE(Readiness::isWanted(services->settings(), LearnLanguage::de));

    services.reset();
    // The view survives its container and answers with a dash instead of reading objects that are
    // gone.
    EXPECT_EQ(view->models()->stateCaseText(), "-");
    EXPECT_EQ(view->sentences()->statusLine(), "-");
}
