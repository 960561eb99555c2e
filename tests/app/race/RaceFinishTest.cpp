// The own finish on its own: what the celebration plays for each place, in practice and online,
// and that it runs once.
#include <gtest/gtest.h>

#include "RaceGameRig.h"
#include "app/race/session/RaceFinish.h"

using namespace quendal;
using namespace quendal::test;

TEST(RaceFinish, TheCelebrationFitsThePlaceAndTheKindOfRoundAndRunsOnce)
{
    using Effects = std::vector<RaceSoundEffect>;
    struct Case {
        bool practice;
        int place;
        Effects effects;
        int confettis;
        std::vector<bool> haptics;
    };
    const Case cases[] = {
        {true, 1, {RaceSoundEffect::fanfare}, 1, {true}},
        {true, 2, {RaceSoundEffect::fanfareShort}, 1, {true}},
        {true, 3, {RaceSoundEffect::fanfareShort}, 1, {true}},
        {true, 4, {RaceSoundEffect::finish}, 0, {}},
        {false, 1, {RaceSoundEffect::fanfare}, 1, {true}},
        {false, 3, {RaceSoundEffect::fanfareShort}, 1, {true}},
        // Online the finish sound played when the car crossed the line: the results add nothing.
        {false, 4, {}, 0, {}},
        {false, 6, {}, 0, {}},
    };
    quendal::testing::TempAppEnvironment env;
    for (const Case &c : cases) {
        VirtualSeconds time;
        RaceRoundTasks tasks(time.time);
        auto scene = std::make_shared<FakeRaceScene>();
        const RaceRacers racers = RaceRacers::practice(articleRace(2), {}, "You", "Ghost");
        Effects effects;
        std::vector<bool> haptics;
        RaceFinish finish(racers, c.practice, "ghost", RaceGhostTimes(env.settings()), scene, tasks,
                          {[&](RaceSoundEffect e) { effects.push_back(e); }, [&](bool ok) { haptics.push_back(ok); }});
        finish.celebrate(c.place);
        finish.celebrate(1); // a second call, even for a better place, changes nothing
        const std::string label = (c.practice ? "practice, place " : "online, place ") + std::to_string(c.place);
        EXPECT_TRUE(finish.celebrated()) << label;
        EXPECT_EQ(effects, c.effects) << label;
        EXPECT_EQ(scene->confettis, c.confettis) << label;
        EXPECT_EQ(haptics, c.haptics) << label;
    }
}
