// The road list and the road editor drawn light and dark on a phone: frames under
// <test output>/road-list/ for a person to look at, every shown text whole and inside the window.
#include <gtest/gtest.h>

#include <QTest>

#include "app/foundation/settings/LearnerSettings.h"
#include "app/road/session/RoadProgressStore.h"
#include "app/road/session/screens/CustomRoadEditorModel.h"
#include "app/road/session/screens/RoadLevelsModel.h"
#include "support/NextFrame.h"
#include "support/OffscreenView.h"
#include "tests/app/road/RoadScreenRig.h"

using namespace quendal;
using namespace quendal::testing;

// One window goes through all the parts in turn, and the steps build on each other: the empty own
// roads must be drawn before a word and a road are added, and the editor then opens that same
// road.
TEST(RoadListShots, EveryPartAndTheEditor)
{
    RoadScreenRig rig(roadLevel({"tante", "nass"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.words.vocabulary->hasVocabulary(); }, 10000));
    // Puts the A2 road at the head of the list, the row that also gets stars below.
    LearnerSettings(rig.road.env.settings(), LearnLanguage::de).setLevel(QStringLiteral("A2"));
    RoadProgress done;
    done.completed = true;
    done.bestStars = 2;
    // Saved before the view is made, because the list reads progress when it is shown and not when
    // the settings change.
    RoadProgressStore::save(rig.road.env.settings(), {{"level-A2", done}});

    OffscreenView screen{"road-list"};
    QQuickItem *list = screen.show("RoadLevelsView", {{"env", QVariant::fromValue<QObject *>(rig.environment.get())}});
    ASSERT_NE(list, nullptr);
    // The rows come some time after the view itself, so the row is waited for before anything
    // inside it is looked up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("road.level.level-A2") != nullptr; }, 2000));
    ASSERT_TRUE(screen.item("road.row.level-A2")->findChild<QQuickItem *>("road.stars")->isVisible());
    screen.grabBoth("road-list-levels");

    list->setProperty("part", int(RoadLevelsModel::Part::Topics));
    // The part has changed but is not drawn yet. Waiting for a frame keeps the previous part out
    // of the picture.
    ASSERT_TRUE(waitForFrame(screen.window));
    screen.grabBoth("road-list-topics");
    list->setProperty("part", int(RoadLevelsModel::Part::Sounds));
    ASSERT_TRUE(waitForFrame(screen.window));
    screen.grabBoth("road-list-sounds");

    // The own roads: none yet, then the saved words and a road, its row swiped open.
    list->setProperty("part", int(RoadLevelsModel::Part::Custom));
    // The button may exist while it is still hidden, so the wait asks for both. The null check
    // comes first, since item() gives null until the button is made.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("road.noRoads.new") && screen.item("road.noRoads.new")->isVisible(); }, 2000));
    screen.grabBoth("road-list-mine-empty");
    rig.road.wordList.add("Tisch");
    // A fixed id gives the row the same object name on every run, and the names looked up below
    // are built from it.
    CustomRoad road{.id = *Uuid::parse("6A1B2C3D-0000-4000-8000-00000000000A"),
                    .name = "Kitchen",
                    .words = {"Topf", "Pfanne", "Teller", "Gabel", "Messer", "Löffel"},
                    .focusTopic = {},
                    .created = rig.road.env.sharedTime()->now()};
    // The road goes straight into the store without the editor. The open list has to follow the
    // store and make the row by itself.
    rig.words.customRoads->add(road);
    const QString rowName = QStringLiteral("road.level.custom-") + QString::fromStdString(road.id.text());
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item(rowName) != nullptr; }, 2000));
    screen.grabBoth("road-list-mine");
    // The row drawn open (the Delete and Edit behind it), then closed again.
    QQuickItem *row = screen.item(rowName);
    // Sets the row's offset directly instead of playing a swipe. The test waits until the property
    // reads exactly 176, so the row is fully open when it is drawn.
    row->setProperty("opened", 176);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->property("opened").toDouble() == 176; }, 2000));
    ASSERT_TRUE(screen.item(rowName + ".edit")->isVisible());
    ASSERT_TRUE(waitForFrame(screen.window));
    screen.grabAppearances("road-list-mine-swiped");
    // Closed again before the editor opens, so that the open row does not carry over into the
    // later frames.
    row->setProperty("opened", 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->property("opened").toDouble() == 0; }, 2000));

    // The editor of that road, and a new road being filled.
    list->setProperty("editing", QString::fromStdString(road.id.text()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("road.editor") != nullptr; }, 2000));
    ASSERT_TRUE(waitForFrame(screen.window));
    screen.grabBoth("road-editor-edit");
    // Clearing the id ends the editing of the first road before a new one is begun, since the two
    // properties open the same editor.
    list->setProperty("editing", QString());
    list->setProperty("creating", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("road.editor") != nullptr; }, 2000));
    // The form is filled through the editor's own model. The counter and the Save button on the
    // screen must then follow it.
    auto *form = screen.item("road.editor")->property("form").value<CustomRoadEditorModel *>();
    ASSERT_NE(form, nullptr);
    form->setName(QStringLiteral("Breakfast"));
    // A comma and a semicolon separate three words. Three lies within 2 to 30 and the name is set,
    // so Save is enabled.
    form->setText(QStringLiteral("Brot, Butter; Käse"));
    ASSERT_TRUE(waitForFrame(screen.window));
    EXPECT_EQ(screen.item("road.editor.counter")->property("text").toString(), "3 words (2 to 30)");
    EXPECT_TRUE(screen.item("road.editor.save")->isEnabled());
    screen.grabBoth("road-editor-new");
}

TEST(RoadListShots, ALevelRoadTheCatalogueCannotBuildShowsTheEmptyState)
{
    // No vocabulary yet: the level road has no words to draw from.
    RoadScreenRig rig(roadLevel({"tante", "nass"}), {}, true);
    OffscreenView screen{"road-list"};
    // Opens the page by the road's id alone, so the page has to look the road up itself and cope
    // with getting none.
    QQuickItem *page = screen.show("RoadPage", {{"env", QVariant::fromValue<QObject *>(rig.environment.get())},
                                                {"roadId", QStringLiteral("level-A1")}});
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitForFrame(screen.window));
    ASSERT_TRUE(screen.shows("road.missing"));
    ASSERT_NE(screen.item("emptyState.title"), nullptr);
    EXPECT_EQ(screen.item("emptyState.title")->property("text").toString(), "Not enough words yet");
    EXPECT_EQ(screen.item("emptyState.symbol")->property("name").toString(), "tray");
    // The title says it all here, so no description is shown beneath it.
    EXPECT_FALSE(screen.shows("emptyState.description"));
    EXPECT_FALSE(page->property("hidesNavigationBar").toBool()) << "the stack's bar leads back";
    screen.grabBoth("road-not-enough-words");
}
