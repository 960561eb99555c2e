// The Learn tab's screens: the home's entries push the unit runner, the path, the review and
// the grammar topics over the home, a lesson and a grammar round are pushed when asked for, each
// screen leaves by its own end or by the way back, and a screen's silent switch sits in the
// tab's bar instead of a second bar of its own.
#include <gtest/gtest.h>

#include <QQuickItem>

#include "app/foundation/content/ContentStore.h"
#include "app/learn/WayViewModel.h"
#include "support/OffscreenView.h"
#include "tests/app/learn/HomeTestSupport.h"
#include "tests/app/lessons/LearnEnvironmentRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

class LearnTabNavigation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(stores.loaded);
        addBuiltInCourse(stores.env);
        content = std::make_unique<ContentStore>(LearnLanguage::de);
        learn = std::make_unique<LearnEnvironmentRig>(stores.env, *stores.vocabulary, *stores.learning, *content);
        // No road environment: every road id the tab opens names no road.
        tab = screen.show("WayTabView", {{"env", QVariant::fromValue<QObject *>(learn->object())},
                                         {"road", QVariant::fromValue<QObject *>(nullptr)}});
        ASSERT_NE(tab, nullptr);
        way = qobject_cast<WayViewModel *>(tab->property("model").value<QObject *>());
        ASSERT_NE(way, nullptr);
    }

    void click(const QString &name)
    {
        QQuickItem *item = screen.item(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        ASSERT_TRUE(item->isVisible()) << name.toStdString();
        QTest::mouseClick(&screen.window, Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    int depth() const { return tab->property("pages").toList().size(); }
    QQuickItem *top() const { return tab->property("topPage").value<QQuickItem *>(); }

    // The screen on top is the one of that object name, shown in place of the home.
    void expectOnTop(const QString &name, int expectedDepth)
    {
        ASSERT_EQ(depth(), expectedDepth) << name.toStdString();
        ASSERT_NE(top(), nullptr);
        EXPECT_EQ(top()->objectName(), name);
        EXPECT_TRUE(top()->isVisible());
        const QQuickItem *home = screen.item("way.unit.start");
        EXPECT_FALSE(home && home->isVisible()) << "the home is covered";
        EXPECT_TRUE(screen.item("way.back")->isVisible());
    }

    // Emits a signal the screen on top declares.
    void emitOnTop(const char *signal) { ASSERT_TRUE(QMetaObject::invokeMethod(top(), signal)); }

    static bool within(QQuickItem *item, QQuickItem *ancestor)
    {
        for (QQuickItem *at = item; at; at = at->parentItem())
            if (at == ancestor)
                return true;
        return false;
    }

    HomeStores stores;
    std::unique_ptr<ContentStore> content;
    std::unique_ptr<LearnEnvironmentRig> learn;
    OffscreenView screen{"home"};
    QQuickItem *tab = nullptr;
    WayViewModel *way = nullptr;
};

} // namespace

TEST_F(LearnTabNavigation, StartUnitPushesTheRunnerWithItsSwitchInTheTabsBar)
{
    click("way.unit.start");
    expectOnTop("unitRunner", 1);
    EXPECT_EQ(top()->property("unitId").toString(), "a1-u1");
    EXPECT_EQ(top()->property("level").toString(), "A1");

    // One bar: the tab's, with the way back, and the runner's switch at its trailing end.
    QQuickItem *toggle = screen.item("unit.silent");
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isVisible());
    EXPECT_FALSE(within(toggle, top()));
    EXPECT_LT(toggle->mapToScene(QPointF(0, 0)).y(), 44);
    screen.grabBoth("learn-tab-unit");

    // The runner's "Done" closes it; the home is back.
    emitOnTop("closed");
    EXPECT_EQ(depth(), 0);
    EXPECT_TRUE(screen.item("way.unit.start")->isVisible());
    EXPECT_FALSE(screen.item("way.back")->isVisible());
}

TEST_F(LearnTabNavigation, ThePathListsTheLevelsUnitsAndATappedUnitRunsOverIt)
{
    click("way.path");
    expectOnTop("levelPath", 1);
    EXPECT_EQ(screen.item("path.doneLine")->property("text").toString(), "0 of 12 units done");
    screen.grabBoth("learn-tab-path");

    click("path.unit.a1-u2");
    expectOnTop("unitRunner", 2);
    EXPECT_EQ(top()->property("unitId").toString(), "a1-u2");
    emitOnTop("closed");
    expectOnTop("levelPath", 1);

    click("way.back");
    EXPECT_EQ(depth(), 0);
    EXPECT_TRUE(screen.item("way.unit.start")->isVisible());
}

TEST_F(LearnTabNavigation, TheReviewTakesItsPlaceAndLeavesWhenOver)
{
    ReviewState due;
    due.box = 2;
    due.due = stores.env.time().now().plusSeconds(-3600);
    stores.learning->setWordState("boot", due);
    click("way.review");
    expectOnTop("reviewStandalone", 1);
    EXPECT_EQ(screen.item("way.title")->property("text").toString(), "Review");
    QQuickItem *toggle = screen.item("unit.silent");
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isVisible());
    EXPECT_FALSE(within(toggle, top()));
    screen.grabBoth("learn-tab-review");
    emitOnTop("closed");
    EXPECT_EQ(depth(), 0);
    EXPECT_EQ(screen.item("unit.silent"), nullptr) << "the switch goes with its screen";
}

TEST_F(LearnTabNavigation, TheGrammarTopicsOpenARoundThatClosesItself)
{
    click("way.grammar");
    expectOnTop("grammar.topics", 1);
    // A topic chosen in the list (the tab is not a StackView: the list asks for it).
    ASSERT_TRUE(QMetaObject::invokeMethod(top(), "topicChosen", Q_ARG(QString, "artikel")));
    expectOnTop("grammar.topicPage", 2);
    EXPECT_EQ(top()->property("topicId").toString(), "artikel");
    emitOnTop("closed");
    expectOnTop("grammar.topics", 1);

    // The home's own request for one topic.
    click("way.back");
    ASSERT_TRUE(QMetaObject::invokeMethod(way, "grammarTopicRequested", Q_ARG(QString, "plural")));
    expectOnTop("grammar.topicPage", 1);
    EXPECT_EQ(top()->property("topicId").toString(), "plural");
}

TEST_F(LearnTabNavigation, ALessonIsPushedAndPoppedOnItsEndAndAnUnknownRoadShowsTheEmptyState)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(way, "lessonRequested", Q_ARG(QString, "greetings-1")));
    expectOnTop("lessonFlow", 1);
    EXPECT_EQ(top()->property("lessonId").toString(), "greetings-1");
    emitOnTop("finished");
    EXPECT_EQ(depth(), 0);

    // A road id the catalogue builds nothing for opens the road's page with the empty state;
    // back leaves it.
    ASSERT_TRUE(QMetaObject::invokeMethod(way, "roadRequested", Q_ARG(QString, "a1-road")));
    expectOnTop("road.page", 1);
    EXPECT_TRUE(screen.item("road.missing")->isVisible());
    ASSERT_NE(screen.item("emptyState.title"), nullptr);
    EXPECT_EQ(screen.item("emptyState.title")->property("text").toString(), "Not enough words yet");
    click("way.back");
    EXPECT_EQ(depth(), 0);
}
