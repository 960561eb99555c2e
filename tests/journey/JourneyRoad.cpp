// The journey's legs on the sound road: the Learn tab's request for a road, the road list and
// its editor, and a gate driven with the learner's voice.
#include "tests/journey/Journey.h"

#include <QQuickItem>
#include <QScopeGuard>

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/LaunchHooks.h"
#include "app/learn/WayViewModel.h"
#include "app/foundation/stores/CustomRoadStore.h"
#include "app/road/session/screens/CustomRoadEditorModel.h"
#include "app/road/session/screens/RoadGameViewModel.h"
#include "app/road/session/screens/RoadLevelsModel.h"

namespace quendal::testing {

// Returns the running road, or null after a recorded failure when the Learn tab or the road is
// missing. The road is asked for through the settings key and not by a tap, so any road id can be
// opened.
RoadGameViewModel *Journey::openRoadFromLearnTab(const QString &roadId)
{
    openTab(QStringLiteral("way"));
    auto *way = modelOf<WayViewModel>(QStringLiteral("tab.way"));
    EXPECT_NE(way, nullptr) << "the Learn tab is not shown";
    if (!way)
        return nullptr;
    // The tab opens a road once the vocabulary is in: after a restart on a busy machine it may
    // still be loading.
    EXPECT_TRUE(waitUntil([&] { return app->services()->vocabulary()->hasVocabulary(); }, 30000))
        << "the vocabulary did not load";
    // The tab opens the road its launch key names, as a link into the app would: the run's keys
    // are read again.
    env.settings().setValue(QStringLiteral("QuendalRoad"), roadId);
    // Clearing the flag lets applyLaunchHooks() act on the key a second time in the same run.
    app->services()->launch().learnHooksApplied = false;
    EXPECT_TRUE(way->applyLaunchHooks()) << "the Learn tab did not ask for the road";
    // Taken out again at once, so that a later reading of the launch keys does not open this road
    // once more.
    env.settings().remove(QStringLiteral("QuendalRoad"));
    return roadBegun(roadId);
}

// The common end of both ways to a road, from the Learn tab and from the list. Null means there is
// no page or the road is not available; a road that is there but shows no gate within 15 seconds
// is still returned, with the failure recorded.
RoadGameViewModel *Journey::roadBegun(const QString &roadId)
{
    QQuickItem *page = shown(QStringLiteral("road.page"));
    EXPECT_NE(page, nullptr) << "no road page for " << text(roadId);
    auto *road = page ? page->property("model").value<RoadGameViewModel *>() : nullptr;
    EXPECT_TRUE(road && road->available()) << "the road " << text(roadId) << " was not found";
    if (!road || !road->available())
        return nullptr;
    EXPECT_NE(shown(QStringLiteral("road.screen")), nullptr);
    EXPECT_TRUE(waitUntil([&] { return road->content() == RoadPlay::Content::Gate; }, 15000))
        << "the road did not start: " << keyOf(road->content());
    seen << QStringLiteral("road %1: %2 gates").arg(roadId).arg(road->gameObject()->gateCount());
    return road;
}

void Journey::openRoadListFromSpeakTab()
{
    ASSERT_NO_FATAL_FAILURE(openTab(QStringLiteral("practice")));
    tap(QStringLiteral("speak.road"));
    QQuickItem *list = shown(QStringLiteral("road.list"));
    ASSERT_NE(list, nullptr) << "the road card did not open the road list";
    EXPECT_EQ(list->property("part").toInt(), int(RoadLevelsModel::Part::Levels));
    seen << QStringLiteral("the road list");
}

// Returns the new road's id in the form openRoadFromList() takes, "custom-" and the stored id, or
// an empty string when the list, the editor or the saved road is missing.
QString Journey::makeARoadInTheEditor(const QString &name)
{
    auto *list = modelOf<RoadLevelsModel>(QStringLiteral("road.list"));
    EXPECT_NE(list, nullptr) << "no road list";
    if (!list)
        return {};
    tap(QStringLiteral("road.part.3"));
    EXPECT_TRUE(waitUntil([&] { return list->part() == RoadLevelsModel::Part::Custom; })) << "the own roads are not shown";
    // Counted before the editor opens, for two uses: it chooses the button, as an empty list has
    // its own, and it shows after saving that exactly one road was added.
    const std::size_t before = list->environment()->services().customRoads.roads().size();
    tap(before == 0 ? QStringLiteral("road.noRoads.new") : QStringLiteral("road.list.new"));
    auto *form = modelOf<CustomRoadEditorModel>(QStringLiteral("road.editor"), "form");
    EXPECT_NE(form, nullptr) << "the editor did not open";
    if (!form)
        return {};
    type(QStringLiteral("road.editor.name.input"), name);
    EXPECT_EQ(form->name(), name) << "the name was not typed";
    tap(QStringLiteral("road.editor.suggest"));
    EXPECT_TRUE(waitUntil([&] { return form->wordCount() >= 2; })) << "no words suggested";
    seen << QStringLiteral("editor: %1, %2 words").arg(name).arg(form->wordCount());
    snap(QStringLiteral("road-editor"));
    tap(QStringLiteral("road.editor.save"));
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("road.editor"), 0) == nullptr; })) << "the editor stayed";
    const auto &roads = list->environment()->services().customRoads.roads();
    EXPECT_EQ(roads.size(), before + 1);
    if (roads.size() != before + 1)
        return {};
    // A new road is expected at the front of the store, which is why its id is read from there.
    EXPECT_EQ(QString::fromStdString(roads.front().name), name);
    const QString roadId = QStringLiteral("custom-") + QString::fromStdString(roads.front().id.text());
    EXPECT_NE(shown(QStringLiteral("road.row.") + roadId), nullptr) << "the new road is not listed";
    return roadId;
}

RoadGameViewModel *Journey::openRoadFromList(const QString &roadId)
{
    tap(QStringLiteral("road.level.") + roadId);
    return roadBegun(roadId);
}

// Says one gate's answer right and waits until the car has left the gate. It can be called gate
// after gate, as it reads the gate's number and its expected answer afresh each time.
void Journey::driveAGate(RoadGameViewModel &road)
{
    // The road may end and take its game with it during a wait; the pointer then turns null, and
    // the conditions below check it before each use.
    const QPointer<RoadGame> game = road.gameObject();
    ASSERT_TRUE(game);
    const int gate = game->index();
    ASSERT_TRUE(waitUntil([&] { return game && game->phase() == RoadPhase::listening; }, 20000))
        << "gate " << gate << " never listened: " << (game ? rawValue(game->phase()) : "no road");
    // What the gate waits for: the word, or a noun with its article where the gate asks for it.
    const QString word = game->expectedAnswerText();
    seen << QStringLiteral("road gate %1: %2").arg(gate + 1).arg(word);
    sayIntoMicrophone(takeOf(word));
    ASSERT_TRUE(waitUntil([&] {
        // A game that is gone counts as idle, which is no verdict, so the wait runs out and fails
        // instead of reading a deleted object.
        const RoadPhase phase = game ? game->phase() : RoadPhase::idle;
        return phase == RoadPhase::passed || phase == RoadPhase::blocked || phase == RoadPhase::note;
    }, 30000)) << "no verdict for " << text(word);
    // All three phases end the wait, so a refused answer fails here at once with its phase named
    // and not after 30 seconds.
    EXPECT_EQ(game->phase(), RoadPhase::passed)
        << text(word) << " said right did not open the gate: " << rawValue(game->phase());
    snap(QStringLiteral("road-gate-open"));
    fallSilent();
    // After the last gate there is no next index to wait for, so the finished phase counts as
    // driving on too.
    ASSERT_TRUE(waitUntil([&] { return game && (game->index() != gate || game->phase() == RoadPhase::finished); }, 15000))
        << "the car did not drive on";
}

void Journey::pauseAndLeaveTheRoad(RoadGameViewModel &road)
{
    tap(QStringLiteral("road.pause"));
    ASSERT_TRUE(waitUntil([&] { return road.phase() == RoadGame::Phase::Paused; })) << "the road did not pause";
    tap(QStringLiteral("road.leave"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("road.page"), 0) == nullptr; })) << "the road stayed";
}

void Journey::driveTheFirstGateFromTheLearnTab(const QString &roadId)
{
    // A game against the clock.
    clock.setPace(1);
    // The assertions below return from the middle of the function; the guard puts the fast pace
    // back on each of those ways out, or the following legs would run at real time.
    const auto fast = qScopeGuard([this] { clock.setPace(JourneyClock::fastPace); });
    RoadGameViewModel *road = openRoadFromLearnTab(roadId);
    ASSERT_NE(road, nullptr);
    snap(QStringLiteral("road-started"));
    // A fatal failure inside a called function ends only that function. The wrapper ends this one
    // as well, so a gate that failed is not followed by a pause and a count that mean nothing.
    ASSERT_NO_FATAL_FAILURE(driveAGate(*road));
    EXPECT_EQ(road->gameObject()->passedCount(), 1);
    ASSERT_NO_FATAL_FAILURE(pauseAndLeaveTheRoad(*road));
    EXPECT_NE(shown(QStringLiteral("tab.way")), nullptr);
}

} // namespace quendal::testing
