// The Words environment as the tabs receive it: made only with every service, it hands the tab
// the container's stores; a tab made without it is refused when it is made,
// not when a learner reaches a screen that needed it.
#include <type_traits>

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>

#include "app/words/WordsEnvironment.h"
#include "support/OffscreenView.h"
#include "tests/app/words/WordsEnvironmentRig.h"
#include "tests/app/words/WordsTestSupport.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Every service is a reference: an environment with one left out does not compile.
static_assert(!std::is_default_constructible_v<WordsEnvironment::Services>);
static_assert(!std::is_constructible_v<WordsEnvironment>);

TEST(WordsEnvironment, HandsTheTabTheStoresItWasMadeWith)
{
    WordsRig rig;
    WordsEnvironmentRig made(rig.env, *rig.vocabulary, *rig.learning, *rig.wordList, *rig.recordings);
    WordsStores &stores = *made.environment->stores();
    EXPECT_EQ(stores.vocabulary(), rig.vocabulary.get());
    EXPECT_EQ(stores.learning(), rig.learning.get());
    EXPECT_EQ(stores.wordList(), rig.wordList.get());
    EXPECT_EQ(stores.recordings(), rig.recordings.get());
    EXPECT_EQ(stores.models(), made.package.models.get());
    EXPECT_EQ(stores.readiness(), made.package.readiness.get());
    EXPECT_EQ(made.environment->wordProgress(), made.wordProgress.get());
    EXPECT_EQ(&made.environment->customRoads(), made.customRoads.get());
    EXPECT_EQ(&made.environment->launch(), &made.launch);
    // What the practice screens and the level test of its pages take.
    EXPECT_EQ(stores.content(), &made.content);
    EXPECT_EQ(stores.sentences(), &made.sentences);
    EXPECT_EQ(&made.environment->catalog(), &made.catalog);
    EXPECT_EQ(&made.environment->devices(), &made.devices);
    EXPECT_EQ(&made.environment->speechSettings(), &made.speech);
    EXPECT_EQ(stores.speechSettings(), &made.speech);
    EXPECT_EQ(made.environment->learn(), made.learn->environment.get());
}

TEST(WordsEnvironment, ATabWithoutItIsRefusedWhenMade)
{
    OffscreenView screen{"words"};
    for (const QByteArray type : {"WordsView", "ProgressTabView", "SpeakTabView", "WelcomeView"}) {
        SCOPED_TRACE(type.toStdString());
        QQmlComponent component(&screen.engine);
        component.setData("import Quendal\n" + type + " {}\n", QUrl());
        std::unique_ptr<QObject> made(component.create());
        EXPECT_EQ(made, nullptr);
        EXPECT_TRUE(component.errorString().contains("Required property")) << component.errorString().toStdString();
    }
}

} // namespace
