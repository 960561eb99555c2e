/*
 * Runs a RoadSceneView on a virtual clock with a fake scene in place of the real one, and checks
 * what the view hands over and how many frames it runs. The view makes its scene once it is shown
 * and has its language and settings store, then keeps that scene and passes it snapshots and
 * insets. Whether frames run depends on the game's phase, on how recent the last change is and on
 * whether a preview is shown. Advancing the clock runs the frames that fall due, so a count of
 * them measures the pace.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QQuickWindow>

#include "app/foundation/time/AppTime.h"
#include "app/road/scene/RoadArt.h"
#include "app/road/scene/RoadSceneView.h"
#include "support/TempAppEnvironment.h"
#include "support/VirtualSeconds.h"

using namespace quendal;
using quendal::testing::TempAppEnvironment;
using quendal::test::VirtualSeconds;

namespace {

// Records what the view hands it.
class FakeScene final : public RoadSceneTarget {
public:
    void resize(QSizeF s) override { size = s; }
    void present() override { ++presented; }
    // One call per frame the view runs, which makes this the measure of pace for the tests.
    void update(double) override { ++frames; }
    void render(SceneRenderRoot &) override {}
    void setState(const RoadSceneState &s) override
    {
        state = s;
        ++states;
    }
    void setTopInset(double inset) override { top = inset; }
    void setBottomInset(double inset) override { bottom = inset; }

    RoadSceneState state;
    int states = 0, frames = 0, presented = 0;
    // Starts at -1 so that an inset of 0 handed over can be told from none at all.
    double top = -1, bottom = -1;
    QSizeF size;
};

// The label tests depend on the count of ten, on the first word and on the last.
RoadGame::Level tenWords()
{
    RoadGame::Level level;
    level.id = "mine";
    level.kind = RoadKind::Mine{};
    level.title = "My words";
    level.words = {"Haus", "Baum", "Hund", "Katze", "Maus", "Ei", "Brot", "Tisch", "Stuhl", "Licht"};
    return level;
}

class RoadSceneViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the view is made, so that the view never runs on the real clock.
        AppTime::install(clock.time);
        view = std::make_unique<RoadSceneView>();
        view->setSceneFactory([this](QSizeF size, RoadArt &art, LearnLanguage language, int driver) {
            EXPECT_EQ(&art, &RoadArt::shared());
            // No test here gives the view a size, so this is the size it asks for by itself.
            EXPECT_EQ(size, QSizeF(390, 600));
            madeFor.push_back(language);
            drivers.push_back(driver);
            auto scene = std::make_unique<FakeScene>();
            scene->size = size;
            // The view owns the scene. This pointer is good only until the view is destroyed or
            // replaced.
            fake = scene.get();
            ++made;
            return scene;
        });
        // The view has no parent yet, so these calls only prepare it; the scene is made in show().
        view->setGame(&game);
        view->setLearnLanguage(QStringLiteral("fa"));
        view->setSettings(&env.settings());
    }
    void TearDown() override
    {
        // The view goes first, while the virtual clock it was made under is still installed.
        view.reset();
        AppTime::install(nullptr);
    }
    // Putting the view into the window is what makes the scene. A failed assertion here leaves
    // only this helper, not the test that called it.
    void show()
    {
        view->setParentItem(window.contentItem());
        ASSERT_NE(fake, nullptr);
    }
    // Frames the scene ran in the next `seconds`.
    int framesIn(double seconds)
    {
        const int before = fake->frames;
        clock.advance(seconds);
        return fake->frames - before;
    }

    VirtualSeconds clock;
    TempAppEnvironment env;
    QQuickWindow window;
    // Declared before the view, which points at it, and therefore destroyed after it.
    RoadGame game{tenWords()};
    std::unique_ptr<RoadSceneView> view;
    FakeScene *fake = nullptr;
    int made = 0;
    std::vector<LearnLanguage> madeFor;
    std::vector<int> drivers;
};

} // namespace

TEST_F(RoadSceneViewTest, OnAppearingHandsTheSceneTheSnapshotAndInsetsAndRunsWhileTheRoadMoves)
{
    view->setTopInset(40);
    view->setBottomInset(120);
    show();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(fake->presented, 1);
    EXPECT_EQ(fake->states, 1);
    // The snapshot of a view whose microphone level, preview mode and translation display nobody
    // has set.
    EXPECT_EQ(fake->state, RoadSceneState(game.run(), 0, false, RoadSceneState::TranslationDisplay::always));
    EXPECT_EQ(fake->top, 40);
    EXPECT_EQ(fake->bottom, 120);
    // Idle road, not finished: continuous at 60 frames per second.
    EXPECT_EQ(framesIn(5), 300);
}

TEST_F(RoadSceneViewTest, TheSceneIsMadeForTheViewsLearningLanguageAndNotBeforeItIsKnown)
{
    show();
    EXPECT_EQ(madeFor, std::vector<LearnLanguage>{LearnLanguage::fa});
    EXPECT_EQ(view->learnLanguage(), QStringLiteral("fa"));

    // A view shown before its language shows nothing, then its scene once the language comes.
    made = 0;
    madeFor.clear();
    // Cleared because replacing the view destroys the old scene, and so that a pointer set later
    // proves a new one was made.
    fake = nullptr;
    view = std::make_unique<RoadSceneView>();
    view->setSceneFactory([this](QSizeF, RoadArt &, LearnLanguage language, int) {
        madeFor.push_back(language);
        auto scene = std::make_unique<FakeScene>();
        fake = scene.get();
        return scene;
    });
    view->setGame(&game);
    view->setSettings(&env.settings());
    // An unknown code counts as no language, and the view goes on waiting.
    view->setLearnLanguage(QStringLiteral("xx"));
    view->setParentItem(window.contentItem());
    EXPECT_EQ(view->scene(), nullptr) << "no language, no scene";
    view->setLearnLanguage(QStringLiteral("en"));
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(madeFor, std::vector<LearnLanguage>{LearnLanguage::en});
    EXPECT_EQ(fake->presented, 1) << "hosted as if it had been there when shown";
    EXPECT_EQ(fake->states, 1);
    view->setLearnLanguage(QStringLiteral("de"));
    EXPECT_EQ(madeFor.size(), 1u) << "a scene keeps the gates it was made with";
}

TEST_F(RoadSceneViewTest, TheSceneShowsTheDriverOfTheViewsStoreAndIsNotMadeBeforeTheStoreIsKnown)
{
    // The store's choice when the scene is made, read as the road's frame model reads it.
    struct Case {
        QVariant stored;
        int driver;
    };
    // Nothing stored gives driver 1, a number is taken as it is, a string of digits is read as a
    // number, and a string that is no number falls back to 1.
    for (const Case &c : {Case{{}, 1}, Case{3, 3}, Case{QStringLiteral("2"), 2}, Case{QStringLiteral("car"), 1}}) {
        drivers.clear();
        fake = nullptr;
        if (c.stored.isValid())
            env.settings().setValue(QStringLiteral("driverSprite"), c.stored);
        else
            env.settings().remove(QStringLiteral("driverSprite"));
        view = std::make_unique<RoadSceneView>();
        view->setSceneFactory([this](QSizeF, RoadArt &, LearnLanguage, int driver) {
            drivers.push_back(driver);
            auto scene = std::make_unique<FakeScene>();
            fake = scene.get();
            return scene;
        });
        view->setGame(&game);
        view->setLearnLanguage(QStringLiteral("de"));
        view->setParentItem(window.contentItem());
        EXPECT_EQ(view->scene(), nullptr) << "no store, no scene";
        // Given last on purpose: game, language and window are already there, so this call alone
        // brings the scene.
        view->setSettings(&env.settings());
        ASSERT_NE(fake, nullptr);
        EXPECT_EQ(fake->presented, 1) << "hosted as if it had been there when shown";
        EXPECT_EQ(drivers, std::vector<int>{c.driver}) << c.stored.toString().toStdString();
        // A later choice reaches the next scene, not this one.
        env.settings().setValue(QStringLiteral("driverSprite"), 1);
        view->setVisible(false);
        view->setVisible(true);
        EXPECT_EQ(drivers.size(), 1u) << "a scene keeps the driver it was made with";
    }
}

TEST_F(RoadSceneViewTest, HandsOnlyChangedSnapshotsAndWakesOnlyForThem)
{
    // Waiting is a phase in which the road stands still, so frames run only for a while after a
    // change. In the idle phase the view would never fall asleep.
    game.setPhase(RoadPhase::waiting);
    show();
    // Frames fall due every 1/60 s; the one due with the end of the wake window does not run.
    EXPECT_NEAR(framesIn(0.9), 54, 1);
    EXPECT_EQ(framesIn(1), 0); // asleep 0.9 s after appearing

    // Unchanged game: nothing handed, no wake.
    view->setMicLevel(0);
    // Both calls repeat the value the view already has, so the snapshot comes out equal and is not
    // handed over again.
    view->setTranslationDisplay(QStringLiteral("always"));
    EXPECT_EQ(fake->states, 1);
    EXPECT_TRUE(view->isPaused());

    // The level is rounded to steps of 0.05: 0.31 is 6.2 steps and becomes 0.3, 0.32 is 6.4 and
    // stays there, 0.33 is 6.6 and becomes 0.35. Small jitter of the microphone therefore wakes
    // nothing.
    view->setMicLevel(0.31); // 0.3
    EXPECT_EQ(fake->states, 2);
    // Lets the wake from the last change run out; otherwise the view would still be running and
    // the next check for a pause would say nothing.
    clock.advance(1);
    view->setMicLevel(0.32); // still 0.3
    EXPECT_EQ(fake->states, 2);
    EXPECT_TRUE(view->isPaused());
    view->setMicLevel(0.33); // 0.35
    EXPECT_EQ(fake->states, 3);
    EXPECT_DOUBLE_EQ(fake->state.micLevel, 0.35);
    EXPECT_FALSE(view->isPaused());
}

TEST_F(RoadSceneViewTest, WhileWaitingRunsUntilPointNineSecondsAfterTheLastChange)
{
    game.setPhase(RoadPhase::waiting);
    show();
    clock.advance(2);
    ASSERT_TRUE(view->isPaused());

    // An inset goes straight to the scene and counts as a change, although it is no part of the
    // snapshot.
    view->setBottomInset(80);
    EXPECT_EQ(fake->bottom, 80);
    EXPECT_EQ(framesIn(0.5), 30);
    view->setTopInset(10); // a second change within the window
    // The first change's window would have ended 0.4 s into this stretch. All 48 frames (0.8 * 60)
    // run because the second change started the 0.9 s afresh.
    EXPECT_EQ(framesIn(0.8), 48);
    EXPECT_FALSE(view->isPaused());
    EXPECT_NEAR(framesIn(0.1), 6, 1);
    EXPECT_TRUE(view->isPaused());
    EXPECT_FALSE(view->isAwake());
    EXPECT_EQ(framesIn(3), 0);

    // A new phase is a change as well, worth 0.9 * 60 = 54 frames.
    game.setPhase(RoadPhase::paused);
    EXPECT_NEAR(framesIn(3), 54, 1);
}

TEST_F(RoadSceneViewTest, AfterTheFinishRunsThreeSecondsThenOnlyAfterChanges)
{
    show();
    game.setPhase(RoadPhase::finished);
    // The three seconds leave time for the end of the road to play, at 60 frames a second; after
    // them the finish counts as settled.
    EXPECT_NEAR(framesIn(3), 180, 1);
    EXPECT_TRUE(view->isFinishSettled());
    EXPECT_TRUE(view->isPaused());
    EXPECT_EQ(framesIn(2), 0);

    view->setMicLevel(0.5);
    EXPECT_NEAR(framesIn(2), 54, 1);

    // A new run of the road: continuous at once.
    game.setPhase(RoadPhase::idle);
    EXPECT_FALSE(view->isFinishSettled());
    EXPECT_FALSE(view->isPaused());
    EXPECT_EQ(framesIn(5), 300);
}

TEST_F(RoadSceneViewTest, APreviewRunsAtThirtyFramesOnlyWhileShown)
{
    view->setPreviewOnly(true);
    show();
    EXPECT_EQ(view->framesPerSecond(), 30);
    EXPECT_EQ(framesIn(2), 60);
    EXPECT_TRUE(fake->state.preview);

    // Hiding stops a preview altogether and showing it resumes the same pace, with no wake window
    // involved.
    view->setVisible(false);
    EXPECT_EQ(framesIn(2), 0);
    view->setVisible(true);
    EXPECT_EQ(framesIn(1), 30);
}

TEST_F(RoadSceneViewTest, KeepsOneSceneWhateverItsInputs)
{
    show();
    RoadSceneTarget *first = view->scene();
    EXPECT_EQ(view->hostedScene(), first);
    RoadGame other{tenWords()};
    view->setGame(&other);
    view->setPreviewOnly(true);
    view->setVisible(false);
    view->setVisible(true);
    EXPECT_EQ(view->scene(), first);
    EXPECT_EQ(made, 1);
    // Generation 0 means that the scene in the box was never replaced.
    EXPECT_EQ(view->box().generation(), 0);
}

TEST_F(RoadSceneViewTest, ANewSceneInTheBoxIsAnnouncedByItsGeneration)
{
    Once<RoadSceneTarget> box;
    int announced = 0;
    QObject::connect(&box, &OnceBox::generationChanged, [&] { ++announced; });
    // Store first, then raise the generation: whoever listens for the signal then finds the new
    // scene already in the box.
    box.stored = std::make_unique<FakeScene>();
    EXPECT_EQ(announced, 0); // storing alone tells nobody
    box.setGeneration(box.generation() + 1);
    // The generation is 1 already, and setting an equal value announces nothing.
    box.setGeneration(1);
    EXPECT_EQ(announced, 1);
}

TEST_F(RoadSceneViewTest, IsOnePictureNamedByTheCurrentGate)
{
    show();
    QAccessibleInterface *element = QAccessible::queryAccessibleInterface(view.get());
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::Graphic);
    EXPECT_EQ(element->childCount(), 0);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Sound road scene, gate 1 of 10: Haus"));
    game.start(Instant::fromReferenceSeconds(800000000.0));
    game.arrive(Instant::fromReferenceSeconds(800000002.0));
    game.skip(Instant::fromReferenceSeconds(800000003.0));
    // Compared with the label of the game's own index instead of a fixed text, so the check holds
    // whichever gate the skip leads to.
    EXPECT_EQ(view->accessibleLabel(), RoadSceneView::label(game.level(), game.index()));
    EXPECT_EQ(element->text(QAccessible::Name), view->accessibleLabel());
}

TEST(RoadSceneViewLabel, NamesTheGateAndItsWord)
{
    const RoadGame::Level level = tenWords();
    EXPECT_EQ(RoadSceneView::label(level, 0), QStringLiteral("Sound road scene, gate 1 of 10: Haus"));
    EXPECT_EQ(RoadSceneView::label(level, 9), QStringLiteral("Sound road scene, gate 10 of 10: Licht"));
    // Past the last gate the number is not held back, only the word is: index 10 reads "gate 11 of
    // 10" with the tenth word. An empty level has no gate to name.
    EXPECT_EQ(RoadSceneView::label(level, 10), QStringLiteral("Sound road scene, gate 11 of 10: Licht"));
    EXPECT_EQ(RoadSceneView::label(RoadGame::Level{}, 0), QStringLiteral("Sound road scene"));
}

TEST(RoadSceneViewPace, FollowsPreviewPhaseWakeAndFinish)
{
    using P = RoadSceneView::Pace;
    struct Case {
        bool preview, onScreen;
        RoadPhase phase;
        bool awake, settled;
        // The expected pace is whether the view is paused, then its frames per second.
        P want;
    };
    // A preview follows onScreen alone: the second case runs although it is waiting, not awake and
    // settled. Otherwise waiting and paused need a wake to run, listening does not, and a finished
    // road runs until it has settled and after that only while awake.
    const Case cases[] = {
        {true, false, RoadPhase::driving, true, false, {true, 30}},
        {true, true, RoadPhase::waiting, false, true, {false, 30}},
        {false, true, RoadPhase::waiting, false, false, {true, 60}},
        {false, true, RoadPhase::paused, true, false, {false, 60}},
        {false, true, RoadPhase::listening, false, false, {false, 60}},
        {false, true, RoadPhase::finished, false, false, {false, 60}},
        {false, true, RoadPhase::finished, false, true, {true, 60}},
        {false, true, RoadPhase::finished, true, true, {false, 60}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RoadSceneView::pace(c.preview, c.onScreen, c.phase, c.awake, c.settled), c.want)
            << rawValue(c.phase) << " preview " << c.preview;
}
