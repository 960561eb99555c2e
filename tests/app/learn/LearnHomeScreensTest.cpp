// The Learn home and the level test drawn offscreen: the path card with due words, a streak and
// the next unit, its other forms, the buttons' requests, and the level test's note when no test
// is available.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/foundation/content/ContentStore.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/learn/WayViewModel.h"
#include "support/OffscreenView.h"
#include "tests/app/learn/HomeTestSupport.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;

namespace {

// Wires the real stores, the built-in course and the environment's clock into a WayViewModel, then
// draws the home over that model offscreen. SetUp opens the model but shows nothing, so a test
// first puts the stores and settings in the state it needs, then calls showHome and looks items up
// by object name. Clicks go through the window like a user's, and the model's signals show what
// they asked for.
class LearnHomeScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the framework skip the test body, so no test runs over a
        // vocabulary that did not load in time.
        ASSERT_TRUE(stores.loaded);
        addBuiltInCourse(stores.env);
        content = std::make_unique<ContentStore>(LearnLanguage::de);
        WayViewModel::Setup setup;
        setup.vocabulary = stores.vocabulary.get();
        setup.learning = stores.learning.get();
        setup.content = content.get();
        // The tests take now() from this same clock, so a due time they set an hour back is past
        // for the model too.
        setup.clock = &stores.env.time();
        way.open(stores.env.settings(), setup);
    }

    QQuickItem *showHome()
    {
        return screen.show("WayHome", {{"model", QVariant::fromValue<QObject *>(&way)}});
    }

    void click(const QString &name)
    {
        QQuickItem *item = screen.item(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        // The click needs window coordinates, so the item's centre is mapped to the scene: an item
        // 100 by 40 is hit at its own (50, 20).
        QTest::mouseClick(&screen.window, Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // Members are destroyed in reverse order: the view goes before the model it shows, and the
    // model before the stores it was given as plain pointers.
    HomeStores stores;
    std::unique_ptr<ContentStore> content;
    WayViewModel way;
    OffscreenView screen{"home"};
};

} // namespace

TEST_F(LearnHomeScreens, DueWordsAStreakAndTheNextUnit)
{
    ReviewState due;
    due.box = 2;
    due.due = stores.env.time().now().plusSeconds(-3600);
    stores.learning->setWordState("boot", due);
    // A lesson completed now is what brings up the streak; the test below completes none and
    // expects it hidden.
    stores.learning->completeLesson("water-1", {"Boot"}, 3, stores.env.time().now());

    ASSERT_NE(showHome(), nullptr);
    EXPECT_TRUE(screen.item("way.reviewBlock")->isVisible());
    EXPECT_TRUE(screen.item("way.streak")->isVisible());
    QQuickItem *start = screen.item("way.unit.start");
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->isVisible());
    EXPECT_FALSE(screen.item("way.unit.none")->isVisible());
    const auto [light, dark] = screen.grabBoth("learn-home-due");
    // The margin fails the test if both pictures come out in the same colour scheme.
    EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 40);

    // A spy records only what is emitted after it is made, so all four stand before the first
    // click.
    QSignalSpy review(&way, &WayViewModel::reviewRequested);
    QSignalSpy unit(&way, &WayViewModel::unitRequested);
    QSignalSpy path(&way, &WayViewModel::pathRequested);
    QSignalSpy grammar(&way, &WayViewModel::grammarRequested);
    click("way.review");
    click("way.unit.start");
    click("way.path");
    click("way.grammar");
    EXPECT_EQ(review.count(), 1);
    ASSERT_EQ(unit.count(), 1);
    EXPECT_EQ(unit.at(0), (QVariantList{"a1-u1", "A1"}));
    EXPECT_EQ(path.count(), 1);
    EXPECT_EQ(grammar.count(), 1);
}

TEST_F(LearnHomeScreens, NothingDueAndALevelWithoutUnits)
{
    leaveOutUnits(stores.env, "C1");
    stores.env.settings().setValue("learnerLevel", "C1");
    ASSERT_NE(showHome(), nullptr);
    EXPECT_FALSE(screen.item("way.reviewBlock")->isVisible());
    EXPECT_FALSE(screen.item("way.streak")->isVisible());
    QQuickItem *none = screen.item("way.unit.none");
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->isVisible());
    EXPECT_EQ(none->property("text").toString(), "Units appear as soon as the language package is here.");
    // Without a unit the start button does not exist at all, so the check is for null, not for a
    // hidden item.
    EXPECT_EQ(screen.item("way.unit.start"), nullptr);
    screen.grabBoth("learn-home-no-units");
}

TEST_F(LearnHomeScreens, TheLevelTestWithoutCardsSaysSoAndLeaves)
{
    // No service container here: no grammar content, so no test.
    QQuickItem *view = screen.show("PlacementView", {{"settings", QVariant::fromValue<QObject *>(&stores.env.settings())}});
    ASSERT_NE(view, nullptr);
    QQuickItem *note = screen.item("placement.unavailable");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_FALSE(screen.item("placement.waiting")->isVisible()) << "no endless activity indicator";
    screen.grabBoth("placement-unavailable");
    // The signal is looked up by name because QQuickItem, the type at hand, has no such member to
    // point to.
    QSignalSpy dismiss(view, SIGNAL(dismissRequested()));
    click("placement.done");
    EXPECT_EQ(dismiss.count(), 1);
    // Leaving a test that could not be taken must not count as having done it.
    EXPECT_FALSE(stores.env.settings().contains("placementDone"));
}
