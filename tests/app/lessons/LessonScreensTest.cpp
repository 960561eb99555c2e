// The lesson flow, the review, the unit runner and the level path drawn offscreen in both
// appearances, and driven through their buttons where the screen decides something.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QSignalSpy>

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/time/AppTime.h"
#include "app/lessons/LessonFlowModel.h"
#include "app/lessons/RecallStepModel.h"
#include "app/lessons/ReviewBlockModel.h"
#include "app/lessons/ReviewListenModel.h"
#include "app/lessons/UnitRunnerModel.h"
#include "tests/app/lessons/FlowRig.h"
#include "tests/support/OffscreenView.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Wraps a pointer for the initial properties of a screen, as a plain QObject pointer whatever the
// model's own type. The variant does not own the object, so the tests declare rig and models
// before the OffscreenView; locals go in reverse order, and the view is then gone before what it
// shows.
QVariant object(QObject *o) { return QVariant::fromValue(o); }

// Grabs the screen in both appearances and asks that the light picture be more than 50 brighter
// than the dark one. A screen that ignores the appearance gives two nearly equal values and fails:
// 200 against 150 is still too close, 201 passes.
void expectReadable(OffscreenView &screen, const QString &name)
{
    const auto [light, dark] = screen.grabBoth(name);
    EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 50) << name.toStdString();
}

// Clicks through the window rather than calling the item, so a disabled item stays silent as it
// would for a learner. The centre is mapped to the scene because the mouse event takes window
// coordinates. A missing item fails the test, but the assertion leaves just this helper and the
// caller runs on.
void click(OffscreenView &screen, const QString &name)
{
    QQuickItem *item = screen.item(name);
    ASSERT_NE(item, nullptr) << name.toStdString();
    QTest::mouseClick(&screen.window, Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

// A missing item reads as an empty string, so a comparison with the expected text fails with a
// message instead of reading through a null pointer.
QString textOf(OffscreenView &screen, const QString &name)
{
    QQuickItem *item = screen.item(name);
    return item ? item->property("text").toString() : QString();
}

// Views made by QML controls read the process-wide time: the rig's, for this test.
struct AppTimeOf {
    // Needs a living rig, so it is declared right after it and is destroyed before it.
    explicit AppTimeOf(FlowRig &rig) { AppTime::install(rig.env.sharedTime()); }
    // Puts back no time at all rather than an earlier one, so two of these must not overlap.
    ~AppTimeOf() { AppTime::install(nullptr); }
};

} // namespace

// Walks a five-step lesson: Listen is step 2, the skip button leads to Article as step 3, and two
// advances lead to Drive as step 5. The drive takes the whole screen without the header, and the
// done screen hides both the skip button and the progress line.
TEST(LessonScreensTest, TheLessonShowsItsHeaderOverTheStepAndEndsOnTheDoneScreen)
{
    FlowRig rig;
    AppTimeOf time(rig);
    rig.roadStars = 2;
    LessonFlowModel flow;
    // Set before open(), so that the drive is among the steps from the start and the line counts
    // to 5.
    flow.setIncludesDrive(true);
    flow.open(rig.services(), *rig.vocabulary->vocabulary()->lesson("rooms-1"));
    // Moves to the second step before the view exists, so the view has to take up a flow already
    // under way.
    flow.advance();
    OffscreenView screen{"lessons", QSize(390, 760)};
    QQuickItem *view = screen.show("LessonFlowView", {{"env", object(&rig.environment())}, {"flow", object(&flow)}});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(textOf(screen, "progress.line"), "Step 2 of 5 · Listen");
    ASSERT_NE(screen.item("listen.play"), nullptr);
    EXPECT_TRUE(screen.item("lesson.skip")->isVisible());
    expectReadable(screen, "lesson-flow-listen");

    click(screen, "lesson.skip");
    EXPECT_EQ(flow.step(), LessonFlowModel::Step::Article);
    ASSERT_NE(screen.item("article.der"), nullptr);
    flow.advance();
    flow.advance();
    ASSERT_EQ(flow.step(), LessonFlowModel::Step::Drive);
    EXPECT_FALSE(screen.item("lesson.header")->isVisible());
    // The step is still Drive here; what is due on the rig's virtual time has to run before the
    // flow counts as done.
    rig.env.time().runDue();
    ASSERT_TRUE(flow.done());
    EXPECT_TRUE(screen.item("lesson.done")->isVisible());
    EXPECT_FALSE(screen.item("lesson.skip")->isVisible());
    EXPECT_FALSE(screen.item("progress.line")->isVisible());
    ASSERT_NE(screen.item("lesson.wordLine"), nullptr);
    expectReadable(screen, "lesson-flow-done");

    // The signal belongs to the QML view, which C++ knows just as a QQuickItem, so the spy takes
    // it by its text and not by a member pointer.
    QSignalSpy finished(view, SIGNAL(finished()));
    click(screen, "lesson.done");
    EXPECT_EQ(finished.count(), 1);
}

TEST(LessonScreensTest, TheReviewListensAndWithNothingDueMovesOnAfterOnePointTwoSeconds)
{
    FlowRig rig;
    AppTimeOf time(rig);
    // Due since a minute before the rig's present, so the first block has one word to ask.
    rig.learning->setWordState("haus", FlowRig::dueState(rig.env.time().now().plusSeconds(-60)));
    ReviewBlockModel due;
    ReviewBlockModel nothing; // made before the screen, so it goes after the view that shows it
    due.open(rig.services());
    // Picked before the screen is drawn, so the picture shows an answered question with the button
    // that leads on.
    due.listenStep()->pick("house");
    OffscreenView screen{"lessons", QSize(390, 720)};
    ASSERT_TRUE(screen.show("ReviewBlockView", {{"env", object(&rig.environment())}, {"block", object(&due)}}));
    ASSERT_NE(screen.item("listen.option0"), nullptr);
    EXPECT_TRUE(screen.item("lesson.next")->isVisible());
    expectReadable(screen, "review-listening");

    // Takes the one due word away again. This has to come before the second block opens, or that
    // block would have a word to ask.
    rig.learning->resetWord("haus");
    nothing.open(rig.services());
    QQuickItem *view = screen.show("ReviewBlockView", {{"env", object(&rig.environment())}, {"block", object(&nothing)}});
    ASSERT_NE(view, nullptr);
    QSignalSpy finished(view, SIGNAL(finished()));
    EXPECT_TRUE(screen.item("review.nothingDue")->isVisible());
    expectReadable(screen, "review-nothing-due");
    // Still 100 ms short of the 1.2 s pause; the next advance brings the total to 1300 ms and
    // passes it. Virtual time stands still between showing the view and this line, so slow drawing
    // cannot end the pause early.
    rig.env.time().advance(std::chrono::milliseconds(1100));
    EXPECT_EQ(finished.count(), 0);
    rig.env.time().advance(std::chrono::milliseconds(200));
    EXPECT_EQ(finished.count(), 1);
}

// The view gets no block from the test, just the environment. The switch is checked at both ends:
// the click stores silentMode, and the button's image follows the stored value.
TEST(LessonScreensTest, TheStandaloneReviewHasItsTitleAndTheSilentSwitch)
{
    FlowRig rig;
    AppTimeOf time(rig);
    OffscreenView screen{"lessons"};
    QQuickItem *view = screen.show("ReviewStandaloneView", {{"env", object(&rig.environment())}});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->property("title").toString(), "Review");
    EXPECT_TRUE(screen.item("review.nothingDue")->isVisible());
    expectReadable(screen, "review-standalone");
    EXPECT_FALSE(rig.env.settings().value("silentMode", false).toBool());
    click(screen, "unit.silent");
    EXPECT_TRUE(rig.env.settings().value("silentMode", false).toBool());
    EXPECT_EQ(screen.item("unit.silent")->property("systemImage").toString(), "mic.slash.fill");
}

// The unit's blocks are Words, Words, Grammar, Dialog and Review. The first is played through its
// buttons, the second is ended by blockFinished(), Grammar shows the message, and the next button
// and advance() pass Grammar and Dialog to reach Review at the end.
TEST(LessonScreensTest, TheRunnerShowsTheLessonBlockAMessageAndTheUnitDoneScreen)
{
    FlowRig rig(FlowRig::Course::builtIn);
    AppTimeOf time(rig);
    const LearningUnit unit = rig.content->units(CEFRLevel::a1)->units.front();
    UnitRunnerModel runner;
    runner.open(rig.services(), unit, CEFRLevel::a1);
    OffscreenView screen{"lessons"};
    QQuickItem *view = screen.show("UnitRunnerView", {{"env", object(&rig.environment())}, {"runner", object(&runner)}});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(textOf(screen, "progress.line"), "Block 1 of 5 · Words");
    ASSERT_NE(screen.item("learn.counter"), nullptr) << "the lesson block runs the first greetings lesson";
    expectReadable(screen, "unit-runner-lesson");

    // The lesson's own buttons: skipped to its done screen, whose Done moves the unit on.
    for (int i = 0; i < 3; ++i)
        click(screen, "lesson.skip");
    ASSERT_NE(screen.item("lesson.done"), nullptr);
    click(screen, "lesson.done");
    // The lesson's Done button reaches the runner through the view: the index goes from 0 to 1
    // without a call from the test.
    EXPECT_EQ(runner.index(), 1);
    runner.blockFinished();
    ASSERT_EQ(runner.showing(), UnitRunnerModel::Show::Message);
    EXPECT_EQ(textOf(screen, "unit.messageText"), "This block comes with a later update.");
    expectReadable(screen, "unit-runner-message");

    click(screen, "unit.next");
    runner.advance();
    ASSERT_EQ(runner.showing(), UnitRunnerModel::Show::Review);
    ASSERT_NE(screen.item("review.nothingDue"), nullptr);
    // Nothing is due: the review block ends by itself.
    rig.env.time().advance(std::chrono::milliseconds(1300));
    // The 1300 ms outlast the review's 1.2 s pause, and as it was the last block, its end finishes
    // the unit.
    ASSERT_TRUE(runner.isFinished());
    EXPECT_TRUE(screen.item("unit.doneScreen")->isVisible());
    expectReadable(screen, "unit-done");
    QSignalSpy closed(view, SIGNAL(closed()));
    click(screen, "unit.done");
    EXPECT_EQ(closed.count(), 1);
}

// With the first unit done before the view is made, both marks are on screen at once: done on the
// first unit and current on the second. A tapped unit is asked for by signal, while a tapped level
// goes straight into the settings.
TEST(LessonScreensTest, TheLevelPathShowsTheChipsAndUnitsAndAsksForATappedUnit)
{
    FlowRig rig(FlowRig::Course::builtIn);
    rig.learning->markUnitDone("a1-u1", rig.env.time().now());
    OffscreenView screen{"lessons"};
    QQuickItem *view = screen.show("LevelPathView", {{"content", object(rig.content.get())},
                                                     {"learning", object(rig.learning.get())},
                                                     {"settings", object(&rig.env.settings())}});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(textOf(screen, "path.doneLine"), "1 of 12 units done");
    ASSERT_NE(screen.item("path.level.C1"), nullptr);
    EXPECT_TRUE(screen.item("path.level.C1")->isEnabled()) << "every built-in level has units";
    EXPECT_TRUE(screen.item("path.level.A2")->isEnabled());
    ASSERT_NE(screen.item("path.mark.done"), nullptr);
    ASSERT_NE(screen.item("path.mark.current"), nullptr);
    expectReadable(screen, "level-path");

    QSignalSpy requested(view, SIGNAL(unitRequested(QString, QString)));
    click(screen, "path.unit.a1-u2");
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0).at(0).toString(), "a1-u2");
    click(screen, "path.level.A2");
    EXPECT_EQ(rig.env.settings().value("learnerLevel").toString(), "A2");
}

TEST(LessonScreensTest, TheLevelPathGreysOutALevelWithoutUnits)
{
    FlowRig rig;
    // Leaves units for A1 and A2 alone, so B1 and C1 have nothing to open and their chips are
    // disabled.
    rig.writeUnitsOf({"A1", "A2"});
    OffscreenView screen{"lessons"};
    QQuickItem *view = screen.show("LevelPathView", {{"content", object(rig.content.get())},
                                                     {"learning", object(rig.learning.get())},
                                                     {"settings", object(&rig.env.settings())}});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(textOf(screen, "path.doneLine"), "0 of 1 units done");
    ASSERT_NE(screen.item("path.level.C1"), nullptr);
    EXPECT_FALSE(screen.item("path.level.C1")->isEnabled());
    EXPECT_FALSE(screen.item("path.level.B1")->isEnabled());
    EXPECT_TRUE(screen.item("path.level.A2")->isEnabled());
    // The greyed chip must store nothing. The same click on A2 below does store a level, which
    // shows that clicks reach the chips.
    click(screen, "path.level.C1");
    EXPECT_FALSE(rig.env.settings().contains("learnerLevel"));
    click(screen, "path.level.A2");
    EXPECT_EQ(rig.env.settings().value("learnerLevel").toString(), "A2");
}
