// The rematch poll on its own: the practice rivals' votes and the decision taken once.
#include <gtest/gtest.h>

#include "RaceGameRig.h"
#include "app/race/session/RaceRematchPoll.h"

using namespace quendal;
using namespace quendal::test;

namespace {

struct PollRig {
    quendal::testing::TempAppEnvironment env;
    VirtualSeconds time;
    RaceRoundTasks tasks{time.time};
    SeededGenerator random{1};
    int agreed = 0;
};

} // namespace

TEST(RaceRematchPoll, PracticeRivalsVoteBetweenOneAndAHalfAndSixSecondsAndTheGhostAlwaysSaysYes)
{
    // Over many seeds the rivals say no now and then; the ghost never does.
    int rivalNos = 0;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        PollRig rig;
        rig.random = SeededGenerator(seed);
        const RaceRacers racers = RaceRacers::practice(articleRace(2), {3.0, 7.0}, "You", "Ghost");
        RaceRematchPoll poll(racers, true, rig.tasks, rig.random, [&rig] { ++rig.agreed; });
        poll.open();
        rig.time.advance(1.49);
        for (const auto &[id, vote] : poll.votes())
            EXPECT_FALSE(vote.has_value()) << id << " seed " << seed;
        rig.time.advance(4.52);
        for (const auto &[id, vote] : poll.votes()) {
            if (id == racers.selfID()) {
                EXPECT_FALSE(vote.has_value());
                continue;
            }
            ASSERT_TRUE(vote.has_value()) << id << " seed " << seed;
            if (id == RaceRoster::kGhostID)
                EXPECT_TRUE(*vote) << "seed " << seed;
            else
                rivalNos += !*vote;
        }
        // Practice waits for the own vote.
        EXPECT_FALSE(poll.decision().has_value());
    }
    EXPECT_GT(rivalNos, 0);
}

TEST(RaceRematchPoll, DecidesOnceAndLeavesOfflineRacersOutOfTheCount)
{
    PollRig rig;
    RaceOnline room{"a", {racePlayer("a", 0), racePlayer("b", 1), racePlayer("c", 2, false)}, std::nullopt, false, {}};
    const RaceRacers racers = RaceRacers::online(articleRace(1), room);
    RaceRematchPoll poll(racers, false, rig.tasks, rig.random, [&rig] { ++rig.agreed; });
    int decisions = 0;
    QObject::connect(&poll, &RaceRematchPoll::decisionChanged, [&decisions] { ++decisions; });
    poll.open();
    EXPECT_TRUE(poll.takesVotes());
    poll.record("a", true);
    poll.close(false);
    EXPECT_FALSE(poll.decision().has_value()) << "b has not voted";
    poll.record("b", true);
    poll.close(false);
    // Two of the two present said yes; "c" is offline and not waited for.
    EXPECT_EQ(poll.decision(), true);
    EXPECT_FALSE(poll.takesVotes());
    // Neither a later count nor the timeout decides again.
    poll.record("b", false);
    poll.close(true);
    rig.time.advance(26);
    EXPECT_EQ(poll.decision(), true);
    EXPECT_EQ(decisions, 1);
    EXPECT_EQ(rig.agreed, 1);
}

TEST(RaceRematchPoll, TheTimeoutCountsMissingVotesAsNo)
{
    PollRig rig;
    RaceOnline room{"a", {racePlayer("a", 0), racePlayer("b", 1), racePlayer("c", 2)}, std::nullopt, false, {}};
    const RaceRacers racers = RaceRacers::online(articleRace(1), room);
    RaceRematchPoll poll(racers, false, rig.tasks, rig.random, [&rig] { ++rig.agreed; });
    poll.open();
    poll.record("a", true);
    poll.record("b", true);
    poll.close(false);
    EXPECT_FALSE(poll.decision().has_value());
    rig.time.advance(24.9);
    EXPECT_FALSE(poll.decision().has_value());
    rig.time.advance(0.2);
    // Two of three is more than half.
    EXPECT_EQ(poll.decision(), true);
    EXPECT_EQ(rig.agreed, 1);
}
