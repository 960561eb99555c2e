// A new learner races against the practice rivals: Play, the practice race's setup, "Start race",
// every station answered (words said into the microphone, options tapped, one wrongly first),
// the finish, the results and "Done" back at the setup.
#include <gtest/gtest.h>

#include "app/race/screens/RaceViewModel.h"
#include "tests/journey/Journey.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

class RaceJourney : public Journey {
protected:
    RaceJourney()
    {
        shots = QStringLiteral("race");
        clock.setPace(1); // a game against the clock
    }
};

} // namespace

TEST_F(RaceJourney, ANewLearnerRacesThePracticeRivalsToTheResults)
{
    ASSERT_NO_FATAL_FAILURE(firstStart());
    RaceViewModel *race = startPracticeRaceFromPlayTab(5, QStringLiteral("speaking"));
    ASSERT_NE(race, nullptr);
    snap("race-first-station");
    EXPECT_EQ(shown(QStringLiteral("tabBar"), 0), nullptr) << "the race takes the whole screen";
    const int stations = race->stationCount();
    ASSERT_EQ(stations, 5);
    bool tappedWrong = false;
    for (int done = 0; done < stations; ++done) {
        const bool optionStation = race->game()->currentStation()->kind != RaceStationKind::speak;
        ASSERT_NO_FATAL_FAILURE(driveARaceStation(*race, optionStation && !tappedWrong));
        tappedWrong = tappedWrong || optionStation;
        if (done == 0)
            snap("race-first-verdict");
    }
    ASSERT_NE(shown(QStringLiteral("race.finish"), 30000), nullptr);
    snap("race-finish");
    EXPECT_TRUE(race->game()->engine().isFinished());

    // The rivals are still driving: the results at once.
    tap(QStringLiteral("race.showResult"));
    ASSERT_NE(shown(QStringLiteral("race.result")), nullptr);
    EXPECT_EQ(race->resultRows().size(), 4);
    snap("race-results");
    tap(QStringLiteral("race.done"));
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("race.view"), 0) == nullptr; }));
    EXPECT_NE(shown(QStringLiteral("race.setup")), nullptr);
    EXPECT_NE(shown(QStringLiteral("tabBar")), nullptr) << "the tab bar is back with the setup";
}
