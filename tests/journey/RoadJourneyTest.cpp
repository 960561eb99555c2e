// A new learner on the sound road: from the Learn tab onto a road of the level's words, its first
// gate opened by the word said through the microphone, the road paused and left again.
#include <gtest/gtest.h>

#include "app/road/session/screens/RoadGameViewModel.h"
#include "tests/journey/Journey.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

class RoadJourney : public Journey {
protected:
    RoadJourney()
    {
        shots = QStringLiteral("road");
        clock.setPace(1); // a game against the clock
    }
};

} // namespace

TEST_F(RoadJourney, ANewLearnerDrivesTheFirstGateOfARoadFromTheLearnTab)
{
    ASSERT_NO_FATAL_FAILURE(firstStart());

    RoadGameViewModel *road = openRoadFromLearnTab(QStringLiteral("level-A1"));
    ASSERT_NE(road, nullptr);
    snap("road-started");
    EXPECT_EQ(shown(QStringLiteral("tabBar"), 0), nullptr) << "the road takes the whole screen";
    ASSERT_NO_FATAL_FAILURE(driveAGate(*road));
    EXPECT_EQ(road->gameObject()->passedCount(), 1);

    // Paused from the top bar, then left from the pause panel: back on the Learn tab.
    tap(QStringLiteral("road.pause"));
    ASSERT_TRUE(waitUntil([&] { return road->phase() == RoadGame::Phase::Paused; }));
    ASSERT_NE(shown(QStringLiteral("road.pausePanel")), nullptr);
    snap("road-paused");
    tap(QStringLiteral("road.leave"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("road.page"), 0) == nullptr; }));
    EXPECT_NE(shown(QStringLiteral("tab.way")), nullptr);
    EXPECT_NE(shown(QStringLiteral("tabBar")), nullptr) << "the tab bar is back with the Learn tab";
}
