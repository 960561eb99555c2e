// A new learner makes a road of their own: from the Speak tab's road card onto the road list,
// the own roads, the editor filled with a name and suggested words, the road saved and listed,
// then driven from the list to its first gate with the learner's voice, and left again.
#include <gtest/gtest.h>

#include "app/road/session/screens/RoadGameViewModel.h"
#include "tests/journey/Journey.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

class RoadListJourney : public Journey {
protected:
    RoadListJourney()
    {
        shots = QStringLiteral("road-list");
        clock.setPace(1); // a game against the clock
    }
};

} // namespace

TEST_F(RoadListJourney, ANewLearnerMakesARoadAndDrivesItsFirstGate)
{
    ASSERT_NO_FATAL_FAILURE(firstStart());

    ASSERT_NO_FATAL_FAILURE(openRoadListFromSpeakTab());
    snap("road-list-levels");
    const QString roadId = makeARoadInTheEditor(QStringLiteral("Kitchen words"));
    ASSERT_FALSE(roadId.isEmpty());
    snap("road-list-mine");

    RoadGameViewModel *road = openRoadFromList(roadId);
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->gameObject()->level().title, "Kitchen words");
    ASSERT_NO_FATAL_FAILURE(driveAGate(*road));
    EXPECT_EQ(road->gameObject()->passedCount(), 1);

    // Paused and left: back on the list, on the own roads.
    ASSERT_NO_FATAL_FAILURE(pauseAndLeaveTheRoad(*road));
    EXPECT_NE(shown(QStringLiteral("road.row.") + roadId), nullptr);
}
