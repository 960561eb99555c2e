/*
 * Drives a race through its phases and checks counts, times and ranking. The own racer moves from
 * idle by start() and arrive() to a task, by pick() or answer() to a result, and by proceed() to
 * the next leg; after a cross, a penalty comes first and endPenalty() closes it. Other racers
 * change through sync(), setCounts() and the remote calls. To show that a refused call leaves no
 * trace, tests copy the engine beforehand and compare the two.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "core/race/RaceEngine.h"

using namespace quendal;
using Phase = RaceEngine::Phase;
using Answer = RaceEngine::Answer;

namespace {

std::vector<std::string> ids(const std::vector<RaceEngine::Racer> &racers)
{
    std::vector<std::string> out;
    for (const auto &r : racers)
        out.push_back(r.id);
    return out;
}

// An engine whose own racer stands at a task of the first station.
RaceEngine atTask(int stations = 3)
{
    // start() and arrive() run inside the expectations, so these lines move the engine as well as
    // check it.
    RaceEngine e(stations, "me", {"ann", "bob"});
    EXPECT_TRUE(e.start());
    EXPECT_TRUE(e.arrive());
    return e;
}

} // namespace

TEST(RaceEngine, ConstructionClampsStationsAndPutsSelfFirstOnce)
{
    for (int n : {0, -3, INT_MIN})
        EXPECT_EQ(RaceEngine(n, "me", {}).stationCount(), 1);
    for (int n : {race::maxStationCount + 1, INT_MAX})
        EXPECT_EQ(RaceEngine(n, "me", {}).stationCount(), race::maxStationCount);
    const RaceEngine e(5, "me", {"ann", "me", "bob", "ann", "me"});
    // The own id is dropped wherever it appears among the others, but other ids are taken as
    // given: "ann" was passed twice and stays twice.
    EXPECT_EQ(ids(e.racers()), (std::vector<std::string>{"me", "ann", "bob", "ann"}));
    EXPECT_EQ(e.me().id, "me");
    EXPECT_EQ(e.phase(), Phase::idle());
    EXPECT_EQ(e.attempt(), 1);
    EXPECT_EQ(e.currentStation(), 0);
    EXPECT_FALSE(e.racer("carl"));
    EXPECT_EQ(e.racer("bob")->progress, 0);
}

TEST(RaceEngine, OperationsOutsideTheirPhaseChangeNothing)
{
    RaceEngine idle(3, "me", {"ann"});
    // Engines compare by value, so this copy reveals a change that a single getter might miss.
    const RaceEngine before = idle;
    EXPECT_FALSE(idle.arrive());
    EXPECT_EQ(idle.pick(0, 0), Answer::ignored);
    EXPECT_EQ(idle.answer(true), Answer::ignored);
    idle.proceed(1);
    idle.endPenalty(1);
    EXPECT_EQ(idle, before);

    EXPECT_TRUE(idle.start());
    const RaceEngine driving = idle;
    EXPECT_FALSE(idle.start());
    EXPECT_EQ(idle.answer(false), Answer::ignored);
    idle.proceed(1);
    EXPECT_EQ(idle, driving);

    RaceEngine task = atTask();
    const RaceEngine taskBefore = task;
    // At an open task there is no result to move on from, so both calls have to wait for an
    // answer.
    task.proceed(1);
    task.endPenalty(1);
    EXPECT_FALSE(task.arrive());
    EXPECT_EQ(task, taskBefore);
}

TEST(RaceEngine, PicksGiveSecondTryThenCross)
{
    RaceEngine e = atTask();
    // The first argument is the option picked, the second the index of the right one.
    EXPECT_EQ(e.pick(2, 0), Answer::secondTry);
    EXPECT_EQ(e.attempt(), 2);
    EXPECT_EQ(e.wrongPicks(), (std::set<int>{2}));
    EXPECT_EQ(e.pick(2, 0), Answer::ignored) << "a repeated wrong pick counts nothing";
    EXPECT_EQ(e.me().mistakes, 1);
    // A second, different wrong option uses up the last attempt: two mistakes in total, but one
    // cross for the station.
    EXPECT_EQ(e.pick(1, 0), Answer::failed);
    EXPECT_EQ(e.phase(), Phase::resolved(false));
    EXPECT_EQ(e.me().mistakes, 2);
    EXPECT_EQ(e.me().crosses, 1);

    // After a cross: penalty, which only endPenalty ends, then on like a right answer.
    e.proceed(4.0);
    EXPECT_EQ(e.phase(), Phase::penalty());
    e.proceed(5.0);
    EXPECT_EQ(e.phase(), Phase::penalty());
    e.endPenalty(9.5);
    EXPECT_EQ(e.phase(), Phase::idle());
    EXPECT_EQ(e.me().progress, 1);
    // The time recorded is the one given to endPenalty(), not the 4.0 passed to proceed(), and
    // progress rises at the same moment.
    EXPECT_EQ(e.stationTimes(), (std::vector<double>{9.5}));
    EXPECT_EQ(e.currentStation(), 1);
}

TEST(RaceEngine, AnAnswerIndexNoOptionHasIsNeverRight)
{
    // A definition may carry any JSON integer; beyond 32 bits it must not wrap onto an option.
    RaceEngine e = atTask();
    // Cut to 32 bits, 2^32 would be 0 and make option 0 right.
    EXPECT_EQ(e.pick(0, std::int64_t{1} << 32), Answer::secondTry);
    EXPECT_EQ(e.pick(1, -1), Answer::failed);
}

TEST(RaceEngine, JudgedAnswersRememberNoOption)
{
    RaceEngine e = atTask();
    // answer() is told whether the answer was right and knows no option. Unlike a repeated wrong
    // pick, a second false therefore always counts.
    EXPECT_EQ(e.answer(false), Answer::secondTry);
    EXPECT_EQ(e.attempt(), 2);
    EXPECT_EQ(e.answer(false), Answer::failed);
    EXPECT_TRUE(e.wrongPicks().empty());
    EXPECT_EQ(e.me().crosses, 1);

    RaceEngine right = atTask();
    EXPECT_EQ(right.answer(false), Answer::secondTry);
    EXPECT_EQ(right.answer(true), Answer::right);
    EXPECT_EQ(right.phase(), Phase::resolved(true));
    // Phases compare with their right-or-wrong flag, not just by name.
    EXPECT_NE(right.phase(), Phase::resolved(false));
    EXPECT_EQ(right.me().mistakes, 1);
    EXPECT_EQ(right.me().crosses, 0);
}

TEST(RaceEngine, PassingTheLastStationFinishes)
{
    RaceEngine e(2, "me", {"ann"});
    const double times[] = {3.25, 7.5};
    for (double t : times) {
        ASSERT_TRUE(e.start());
        ASSERT_TRUE(e.arrive());
        ASSERT_EQ(e.pick(1, 1), Answer::right);
        e.proceed(t);
    }
    EXPECT_TRUE(e.isFinished());
    EXPECT_EQ(e.me().progress, 2);
    // The time passed for the last station is also the finish time; both are stored as given,
    // without subtracting the 3.25 of the station before.
    EXPECT_EQ(e.me().finishTime, 7.5);
    EXPECT_EQ(e.stationTimes(), (std::vector<double>{3.25, 7.5}));
    EXPECT_FALSE(e.currentStation());
    EXPECT_FALSE(e.start());
    const RaceEngine finished = e;
    e.advance(9); // never beyond the last station
    EXPECT_EQ(e, finished);
    // The own racer is done, but ann is still at 0.
    EXPECT_FALSE(e.allFinished());
}

TEST(RaceEngine, OwnSnapshotOnlyBetweenLegs)
{
    RaceEngine e = atTask();
    ASSERT_EQ(e.pick(0, 1), Answer::secondTry);
    ASSERT_EQ(e.pick(1, 1), Answer::right);
    e.proceed(2.0);
    ASSERT_EQ(e.phase(), Phase::idle());
    ASSERT_EQ(e.attempt(), 2); // left over from the last task

    ASSERT_TRUE(e.start());
    const RaceEngine driving = e;
    // The arguments after the id are progress, mistakes, crosses and finish time. While the own
    // racer is driving, a snapshot is refused whole, so it cannot move the station under a running
    // leg.
    EXPECT_FALSE(e.sync("me", 2, 4, 1, std::nullopt));
    EXPECT_EQ(e, driving);

    RaceEngine idle = atTask();
    ASSERT_EQ(idle.pick(0, 1), Answer::secondTry);
    ASSERT_EQ(idle.pick(1, 1), Answer::right);
    idle.proceed(2.0);
    // Accepted between legs, the snapshot also clears the attempt and wrong picks left from the
    // last task, so the next one starts afresh.
    EXPECT_TRUE(idle.sync("me", 2, 4, 1, std::nullopt));
    EXPECT_EQ(idle.attempt(), 1);
    EXPECT_TRUE(idle.wrongPicks().empty());
    EXPECT_EQ(idle.phase(), Phase::idle());
    EXPECT_EQ(idle.me().progress, 2);
    EXPECT_EQ(idle.me().mistakes, 4);

    // Progress 3 of 3 stations means finished, so the phase follows the snapshot.
    EXPECT_TRUE(idle.sync("me", 3, 4, 1, 20.0));
    EXPECT_EQ(idle.phase(), Phase::finished());
    EXPECT_EQ(idle.me().finishTime, 20.0);
    // Going back to station 1 reopens the race. The 20.0 is dropped although the snapshot carries
    // it, since a racer short of the end has no finish time.
    EXPECT_TRUE(idle.sync("me", 1, 4, 1, 20.0)) << "applies while finished too";
    EXPECT_EQ(idle.phase(), Phase::idle());
    EXPECT_FALSE(idle.me().finishTime);
}

TEST(RaceEngine, SnapshotsOfOthersAreClamped)
{
    RaceEngine e(10, "me", {"ann"});
    EXPECT_FALSE(e.sync("carl", 3, 0, 0, std::nullopt));

    // Progress 12 is cut to the 10 stations and negative counts become 0. As that puts ann at the
    // end, the time is kept.
    ASSERT_TRUE(e.sync("ann", 12, -2, -1, 41.0));
    EXPECT_EQ(e.racer("ann")->progress, 10);
    EXPECT_EQ(e.racer("ann")->finishTime, 41.0);
    EXPECT_EQ(e.racer("ann")->mistakes, 0);
    EXPECT_EQ(e.racer("ann")->crosses, 0);

    ASSERT_TRUE(e.sync("ann", 10, 1, 0, std::nullopt));
    EXPECT_EQ(e.racer("ann")->finishTime, 41.0) << "a snapshot without a time keeps the known one";

    // Progress -1 becomes 0, so the known 41.0 goes and the new 50.0 is not taken either.
    ASSERT_TRUE(e.sync("ann", -1, 1, 0, 50.0));
    EXPECT_EQ(e.racer("ann")->progress, 0);
    EXPECT_FALSE(e.racer("ann")->finishTime);
    EXPECT_EQ(e.phase(), Phase::idle()) << "another racer's snapshot leaves the own cycle alone";
}

TEST(RaceEngine, FinishedWithoutTimeRanksAfterRealTimes)
{
    RaceEngine e(10, "me", {"ann", "bob", "cid"});
    ASSERT_TRUE(e.sync("bob", 10, 5, 0, 80.0));
    ASSERT_TRUE(e.sync("ann", 10, 0, 0, std::nullopt)); // finished, time not known
    ASSERT_TRUE(e.sync("cid", 9, 0, 0, std::nullopt));
    EXPECT_FALSE(e.racer("ann")->finishTime);
    // Bob leads despite five mistakes because his time is known. Ann has none but is finished,
    // which still puts her ahead of cid at 9 of 10.
    EXPECT_EQ(ids(e.standings()), (std::vector<std::string>{"bob", "ann", "cid", "me"}));
    EXPECT_EQ(e.place("bob"), 1);
    EXPECT_EQ(e.place("ann"), 2);

    // A finished racer takes no more events; a later finish event gives the time.
    e.remoteAdvance("ann", 90);
    e.remoteMistake("ann", true);
    EXPECT_EQ(e.racer("ann")->mistakes, 0);
    EXPECT_FALSE(e.racer("ann")->finishTime);
    e.remoteFinish("ann", 70.0);
    EXPECT_EQ(e.place("ann"), 1);

    // Times that cannot be ordered count as unknown.
    e.remoteFinish("ann", std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(e.racer("ann")->finishTime, 70.0);
    ASSERT_TRUE(e.sync("bob", 10, 5, 0, std::numeric_limits<double>::infinity()));
    EXPECT_EQ(e.racer("bob")->finishTime, 80.0);
}

TEST(RaceEngine, RemoteEventsAdvanceOthersOnly)
{
    RaceEngine e(10, "me", {"ann"});
    // One station short of the end, so the next advance finishes ann.
    ASSERT_TRUE(e.sync("ann", 9, 0, 0, std::nullopt));
    // The flag says whether the mistake also costs a cross, so two mistakes here give one cross.
    e.remoteMistake("ann", false);
    e.remoteMistake("ann", true);
    EXPECT_EQ(e.racer("ann")->mistakes, 2);
    EXPECT_EQ(e.racer("ann")->crosses, 1);

    e.remoteFinish("ann", 30.0);
    EXPECT_FALSE(e.racer("ann")->finishTime) << "short of the last station";
    // The advance that reaches the last station supplies the finish time itself.
    e.remoteAdvance("ann", 31.5);
    EXPECT_EQ(e.racer("ann")->progress, 10);
    EXPECT_EQ(e.racer("ann")->finishTime, 31.5);
    const RaceEngine finished = e;
    // None of these five calls may change anything: ann is finished, carl is unknown, and the own
    // racer does not take remote events.
    e.remoteAdvance("ann", 40);
    e.remoteMistake("ann", true);
    e.remoteAdvance("carl", 40);
    e.remoteAdvance("me", 40);
    e.remoteMistake("me", true);
    EXPECT_EQ(e, finished);

    // For a finished racer a finish event replaces the known time, here 31.5 by 29.0.
    e.remoteFinish("ann", 29.0);
    EXPECT_EQ(e.racer("ann")->finishTime, 29.0);
    // Unlike remoteMistake(), this reaches the own racer and finished ones too. Negative counts
    // become 0.
    e.setCounts("me", -2, 3);
    e.setCounts("ann", 7, -1);
    EXPECT_EQ(e.me().mistakes, 0);
    EXPECT_EQ(e.me().crosses, 3);
    EXPECT_EQ(e.racer("ann")->mistakes, 7);
    EXPECT_EQ(e.racer("ann")->crosses, 0);
}

TEST(RaceEngine, StandingsAndPlaces)
{
    struct Entry { const char *id; int progress; int mistakes; int crosses; std::optional<double> time; };
    const Entry entries[] = {
        {"eve", 4, 0, 0, std::nullopt},
        {"dan", 5, 3, 2, 60.0},
        {"cat", 4, 1, 0, std::nullopt},
        {"bea", 4, 1, 3, std::nullopt},
        {"ada", 5, 1, 0, 60.0},
        {"fay", 5, 0, 0, 75.0},
    };
    std::vector<std::string> others;
    for (const auto &en : entries)
        others.push_back(en.id);
    RaceEngine e(5, "me", others);
    for (const auto &en : entries)
        ASSERT_TRUE(e.sync(en.id, en.progress, en.mistakes, en.crosses, en.time));

    // Finished by time (ties by mistakes), then by progress, mistakes and id; crosses ignored.
    EXPECT_EQ(ids(e.standings()), (std::vector<std::string>{"ada", "dan", "fay", "eve", "bea", "cat", "me"}));
    // Ranking leaves the racers themselves in the order of construction.
    EXPECT_EQ(ids(e.racers()), (std::vector<std::string>{"me", "eve", "dan", "cat", "bea", "ada", "fay"}));
    EXPECT_EQ(e.place("ada"), 1);
    EXPECT_EQ(e.place("me"), 7);
    EXPECT_EQ(e.place("zed"), std::nullopt);
    EXPECT_FALSE(e.allFinished());
}

TEST(RaceEngine, AllFinishedCountsRacersWithUnknownTimes)
{
    RaceEngine e(1, "me", {"ann"});
    ASSERT_TRUE(e.start());
    ASSERT_TRUE(e.arrive());
    ASSERT_EQ(e.answer(true), Answer::right);
    e.proceed(12);
    EXPECT_FALSE(e.allFinished());
    // Being at the last station is what counts, so ann is finished even though no time came with
    // the snapshot.
    ASSERT_TRUE(e.sync("ann", 1, 0, 0, std::nullopt));
    EXPECT_TRUE(e.allFinished());
}

// Counts from a server may be anything an int holds; the next event on top must neither
// overflow nor leave counts no race can reach (two mistakes and one cross per station).
TEST(RaceEngine, CountsStayWithinWhatTheStationsAllowWhateverTheServerSays)
{
    struct Case { const char *path; int mistakes; int crosses; };
    for (const Case c : {Case{"sync", INT_MAX, INT_MAX}, Case{"setCounts", INT_MAX, INT_MAX}, Case{"setCounts", 5, 2},
                         Case{"sync", INT_MIN, INT_MIN}}) {
        SCOPED_TRACE(testing::Message() << c.path << " " << c.mistakes << "/" << c.crosses);
        RaceEngine e(3, "me", {"ann"});
        // Three stations allow 3 x 2 = 6 mistakes and 3 crosses.
        ASSERT_EQ(e.maxMistakes(), 6);
        ASSERT_EQ(e.maxCrosses(), 3);
        for (const char *id : {"me", "ann"}) {
            if (std::string(c.path) == "sync")
                ASSERT_TRUE(e.sync(id, 0, c.mistakes, c.crosses, std::nullopt));
            else
                e.setCounts(id, c.mistakes, c.crosses);
        }
        // INT_MAX for both is expected as 6 and 3, INT_MIN as 0 and 0, and 5 with 2 passes
        // unchanged.
        const int expectedMistakes = std::clamp(c.mistakes, 0, 6), expectedCrosses = std::clamp(c.crosses, 0, 3);
        EXPECT_EQ(e.racer("ann")->mistakes, expectedMistakes);
        EXPECT_EQ(e.racer("ann")->crosses, expectedCrosses);
        EXPECT_EQ(e.me().mistakes, expectedMistakes);

        // Remote mistakes, then two own wrong answers at every station, stop at the top.
        for (int i = 0; i < 10; ++i)
            e.remoteMistake("ann", true);
        EXPECT_EQ(e.racer("ann")->mistakes, 6);
        EXPECT_EQ(e.racer("ann")->crosses, 3);
        // From 0 these rounds add exactly six mistakes and three crosses. When the counts start at
        // the top they stay put, but the phases must still run through to the finish.
        for (int station = 0; station < 3; ++station) {
            ASSERT_TRUE(e.start());
            ASSERT_TRUE(e.arrive());
            ASSERT_EQ(e.answer(false), Answer::secondTry);
            ASSERT_EQ(e.answer(false), Answer::failed);
            e.proceed(station);
            e.endPenalty(station + 0.5);
        }
        EXPECT_TRUE(e.isFinished());
        EXPECT_EQ(e.me().mistakes, 6);
        EXPECT_EQ(e.me().crosses, 3);
    }

    // The largest race still has room for every mistake it can hold.
    RaceEngine big(INT_MAX, "me", {"ann"});
    // Progress 1 leaves ann unfinished, so the next mistake is really handled and not ignored. The
    // counts already stand at their limits, and twice maxStationCount has to fit in an int.
    ASSERT_TRUE(big.sync("ann", 1, INT_MAX, INT_MAX, std::nullopt));
    big.remoteMistake("ann", true);
    EXPECT_EQ(big.racer("ann")->mistakes, 2 * race::maxStationCount);
    EXPECT_EQ(big.racer("ann")->crosses, race::maxStationCount);
}
