// The answers at a station on their own: a round stopped during the five-second stop leaves the
// stop where it was and never counts the station.
#include <gtest/gtest.h>

#include "RaceGameRig.h"
#include "app/race/session/RaceStationAnswers.h"
#include "core/race/protocol/RaceMessageTypes.h"

using namespace quendal;
using namespace quendal::test;

TEST(RaceStationAnswers, AStopCutShortByTheEndOfTheRoundNeverCountsTheStation)
{
    VirtualSeconds time;
    RaceRoundTasks tasks(time.time);
    auto scene = std::make_shared<FakeRaceScene>();
    auto audio = std::make_shared<FakeRaceAudio>();
    ErrorCenter errors;
    RaceStationVoice voice(audio, time.time, tasks, &errors);
    const RaceDefinition definition = articleRace(2);
    RaceRacers racers = RaceRacers::practice(definition, {}, "You", "Ghost");
    std::vector<RaceMessage> sent;
    int passed = 0;
    RaceStationAnswers answers(
        racers, scene, audio, time.time, tasks, voice,
        {[&](const auto &change) { racers.changeEngine(change); },
         [&]() -> std::optional<RaceStation> {
             return definition.stations[static_cast<std::size_t>(racers.engine().me().progress)];
         },
         [&] { return 0.0; }, [](RaceSoundEffect) {}, [](bool) {}, [&](const RaceMessage &m) { sent.push_back(m); },
         [&] { ++passed; }});
    racers.changeEngine([](RaceEngine &e) {
        e.start();
        e.arrive();
    });
    ASSERT_EQ(racers.engine().phase(), RaceEngine::Phase::task());

    answers.pick(0);
    answers.pick(2); // the second wrong option fails the station
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].t, race::protocol::type::mistake);
    EXPECT_EQ(sent[1].cross, true);
    time.advance(0.4); // the resolution voiced (the word voice ends at once), then the stop
    EXPECT_EQ(answers.penaltyRemaining(), 5);
    EXPECT_EQ(scene->crosses, (std::vector<std::string>{racers.selfID()}));
    time.advance(2.0);
    EXPECT_EQ(answers.penaltyRemaining(), 3);

    tasks.cancelAll();
    time.advance(10.0);
    EXPECT_EQ(answers.penaltyRemaining(), 3);
    EXPECT_EQ(racers.engine().phase(), RaceEngine::Phase::penalty());
    EXPECT_EQ(racers.engine().me().progress, 0);
    EXPECT_EQ(passed, 0);
    EXPECT_EQ(sent.size(), 2u);
}
