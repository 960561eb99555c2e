// The racers of a round, its start with overview and countdown, and its read-only views.
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include <QVariantList>

#include "RaceGameRig.h"
#include "app/foundation/settings/AppSettings.h"

using namespace quendal;
using namespace quendal::test;

namespace {

// A round cannot be made without its clock, scheduler, scene, audio and settings store.
template <class S>
concept WithoutAudio = requires(std::shared_ptr<VirtualTime> time, std::shared_ptr<RaceSceneTarget> scene, AppSettings &settings) {
    // Leaving a member out of the designated initializers is only an error if that member cannot
    // be initialized without a value. Inside a requires expression that error makes the concept
    // false instead of stopping the build, so the absence can be asserted below.
    S{.clock = time, .scheduler = time, .scene = scene, .settings = settings};
};
template <class S>
concept WithoutSettings = requires(std::shared_ptr<VirtualTime> time, std::shared_ptr<RaceSceneTarget> scene, std::shared_ptr<RaceAudio> audio) {
    S{.clock = time, .scheduler = time, .scene = scene, .audio = audio};
};
template <class S>
concept WithAll = requires(std::shared_ptr<VirtualTime> time, std::shared_ptr<RaceSceneTarget> scene, std::shared_ptr<RaceAudio> audio, AppSettings &settings) {
    S{.clock = time, .scheduler = time, .scene = scene, .audio = audio, .settings = settings};
};
// Guards the two negative checks: if a member were renamed, those would still hold for the wrong
// reason, while this one would fail.
static_assert(WithAll<RaceGame::Services>);
static_assert(!std::is_default_constructible_v<RaceGame::Services>);
static_assert(!WithoutAudio<RaceGame::Services>);
static_assert(!WithoutSettings<RaceGame::Services>);

// Keeps the order of metas(), so comparing against this list checks the order of the racers as
// well as who takes part.
std::vector<std::string> metaIDs(const RaceGame &game)
{
    std::vector<std::string> ids;
    for (const auto &m : game.metas())
        ids.push_back(m.id);
    return ids;
}

// Has to run before the round is made, since the test looks at the ghost straight after
// construction. The key is derived from the race definition, so the same definition must be given
// to the round.
void storeGhost(AppSettings &settings, const RaceDefinition &d, const QVariantList &times)
{
    settings.setValue(QString::fromStdString(RaceGame::ghostKey(d, "")), times);
}

} // namespace

TEST(RaceGameSetup, PracticeHasAGhostOnlyWhenItsTimesFitTheStations)
{
    const RaceDefinition d = articleRace(3);
    // The race has three stations, so of these lists only the one with three numbers yields a
    // ghost.
    const struct {
        QVariantList stored;
        bool ghost;
    } cases[] = {
        {{}, false},
        {{4.0, 9.5, 14.25}, true},
        {{4.0, 9.5}, false},                            // another station count
        {{4.0, QStringLiteral("fast"), 14.0}, false},    // not all numbers
    };
    for (const auto &c : cases) {
        RaceGameRig rig;
        // An empty list stands for no stored entry at all; nothing is written to the settings in
        // that case.
        if (!c.stored.isEmpty())
            storeGhost(rig.env.settings(), d, c.stored);
        const RaceGame &game = rig.make(d);
        if (c.ghost) {
            EXPECT_EQ(metaIDs(game), (std::vector<std::string>{"me", "ghost", "bot-Anna", "bot-Murat", "bot-Sara"}));
            EXPECT_EQ(game.ghostTimes(), (std::vector<double>{4.0, 9.5, 14.25}));
        } else {
            EXPECT_EQ(metaIDs(game), (std::vector<std::string>{"me", "bot-Anna", "bot-Murat", "bot-Sara"}));
            EXPECT_TRUE(game.ghostTimes().empty());
        }
        EXPECT_EQ(game.selfID(), "me");
        EXPECT_EQ(game.engine().racers().size(), game.metas().size());
        // Counts the ghost and the bots as present, but not the learner: 5 - 1 = 4 with a ghost, 4
        // - 1 = 3 without.
        EXPECT_EQ(game.othersPresent(), static_cast<int>(game.metas().size()) - 1);
    }
}

TEST(RaceGameSetup, OnlineRoundRenumbersLanesAndStartsAbsentPlayersOffline)
{
    RaceGameRig rig;
    // The given lanes 2, 0 and 5 put the racers in the order b, a, c. The false for c marks a
    // player who is away when the round is made.
    RaceOnline online{"a", {racePlayer("a", 2), racePlayer("b", 0), racePlayer("c", 5, false)}, std::nullopt, false, {}};
    RaceGame &game = rig.make(articleRace(3), online);
    EXPECT_EQ(metaIDs(game), (std::vector<std::string>{"b", "a", "c"}));
    // Lane 5 becomes 2, because lanes are renumbered without gaps and c is third in order.
    EXPECT_EQ(game.metas()[2].lane, 2);
    EXPECT_TRUE(game.metas()[1].isSelf);
    EXPECT_EQ(game.offline(), (std::set<std::string>{"c"}));
    // Of three racers, a is the learner and c is offline, which leaves b.
    EXPECT_EQ(game.othersPresent(), 1);
    EXPECT_EQ(game.waitingNames(), (std::vector<QString>{QStringLiteral("b")}));
    // An id that belongs to no racer is returned as the name itself.
    EXPECT_EQ(game.name("nobody"), QStringLiteral("nobody"));
    game.start();
    EXPECT_TRUE(rig.scene->absent["c"]);
}

TEST(RaceGameSetup, CountdownTicksThreeTwoOneThenGoAndStartsTheClock)
{
    RaceGameRig rig;
    RaceGame &game = rig.make(articleRace(3));
    game.start();
    EXPECT_EQ(rig.scene->overviews, (std::vector<double>{2.4}));
    EXPECT_EQ(rig.scene->positions["me"], 0);
    // Taken as a copy before the countdown, because a practice round moves startedAt() when the
    // signal comes.
    const Instant opened = game.startedAt();
    // The times are seconds since start(), each a little off the change it checks. Neighbouring
    // ticks are 0.8 s apart: 3 shows by 2.35, 2 by 3.15, 1 by 3.95 and 0 by 4.75. By 5.45 the
    // countdown is gone and no further sound has been played.
    const struct {
        double at;
        std::optional<int> countdown;
        std::size_t effects;
    } steps[] = {{2.25, std::nullopt, 0}, {2.35, 3, 1}, {3.15, 2, 2}, {3.95, 1, 3}, {4.75, 0, 4}, {5.45, std::nullopt, 4}};
    double now = 0;
    for (const auto &s : steps) {
        // The rig moves time by a span, not to a point, so the step from 2.25 to 2.35 advances 0.1
        // s.
        rig.advance(s.at - now);
        now = s.at;
        EXPECT_EQ(game.countdown(), s.countdown) << s.at;
        EXPECT_EQ(rig.effects.size(), s.effects) << s.at;
    }
    EXPECT_EQ(rig.effects, (std::vector<RaceSoundEffect>{RaceSoundEffect::tick, RaceSoundEffect::tick,
                                                          RaceSoundEffect::tick, RaceSoundEffect::go}));
    // The practice clock starts at the signal (4.7 s after opening).
    EXPECT_NEAR(game.startedAt().secondsSince(opened), 4.7, 0.051);
    EXPECT_EQ(game.engine().phase(), RaceEngine::Phase::driving());
    // The scene position is the station being driven to, one more than the progress: 0 on the
    // start line, 1 once the signal has sent the cars off.
    EXPECT_EQ(rig.scene->positions["me"], 1);
    EXPECT_EQ(rig.scene->positions["bot-Anna"], 1);
}

TEST(RaceGameSetup, OnlineClockRunsFromTheServersStart)
{
    RaceGameRig rig;
    // Lies in the future, so the round opens before the race has begun and has five seconds for
    // its lead-in.
    const Instant serverStart = rig.time.time->now().plusSeconds(5);
    RaceOnline online{"a", {racePlayer("a", 0), racePlayer("b", 1)}, serverStart, false, {}};
    RaceGame &game = rig.make(articleRace(3), online);
    game.start();
    EXPECT_EQ(game.startedAt(), serverStart);
    rig.advance(5);
    // Passing the start must not set the clock again, as it does in practice; otherwise the times
    // of the learners would not share one origin.
    EXPECT_EQ(game.startedAt(), serverStart);
    EXPECT_EQ(rig.scene->positions["b"], 1);
}

TEST(RaceGameSetup, ResumedRoundPlacesCarsAndDrivesOnWithoutCountdown)
{
    RaceGameRig rig;
    auto me = racePlayer("a", 0);
    me.progress = 2;
    me.mistakes = 1;
    auto other = racePlayer("b", 1, false);
    other.progress = 5;
    other.finished = true;
    other.finish = 40.0;
    // The start lies 30 s in the past and the flag after it is true, which makes this a resumed
    // round.
    RaceOnline online{"a", {me, other}, rig.time.time->now().plusSeconds(-30), true, {}};
    RaceGame &game = rig.make(articleRace(5), online);
    game.start();
    EXPECT_EQ(game.countdown(), std::nullopt);
    EXPECT_EQ(rig.scene->positions["a"], 2);
    // A finished car stands one past the last station: 5 + 1 = 6.
    EXPECT_EQ(rig.scene->positions["b"], 6);
    EXPECT_EQ(rig.scene->marks["a"], 1);
    EXPECT_TRUE(game.offline().contains("b"));
    EXPECT_EQ(rig.scene->overviews, (std::vector<double>{1.2}));
    EXPECT_TRUE(rig.logged(QStringLiteral("race: resume at station 3, elapsed 30 s")));
    // Stops at 1.25 s, just before the car drives on; the next 0.1 s crosses that moment, so the
    // toast, the sound and the move to station 3 are pinned between 1.25 and 1.35 s.
    rig.advance(1.25);
    EXPECT_EQ(game.toast(), std::nullopt);
    rig.advance(0.1);
    EXPECT_EQ(game.toast(), QStringLiteral("Here we go again!"));
    EXPECT_EQ(rig.effects.back(), RaceSoundEffect::go);
    EXPECT_EQ(rig.scene->positions["a"], 3);
    EXPECT_EQ(game.engine().phase(), RaceEngine::Phase::driving());
}

TEST(RaceGameSetup, StopCancelsEveryTask)
{
    RaceGameRig rig;
    RaceGame &game = rig.make(articleRace(3));
    game.start();
    rig.advance(6);
    EXPECT_GT(game.runningTasks(), 0);
    game.stop();
    EXPECT_EQ(game.runningTasks(), 0);
    EXPECT_EQ(rig.audio->stops, 1);
    // A copy, not a reference, so that the comparison after a minute shows whether anything still
    // changed the engine.
    const auto engine = game.engine();
    rig.advance(60);
    EXPECT_EQ(game.engine(), engine);
    // An empty scheduler shows that the jobs were cancelled and not merely left to run without
    // effect.
    EXPECT_EQ(rig.time.time->pendingJobs(), 0);
}

TEST(RaceGameSetup, ANewerToastStaysItsFullTwoSeconds)
{
    RaceGameRig rig;
    RaceGame &game = rig.make(articleRace(3));
    game.showToast(QStringLiteral("one"));
    rig.advance(1.5);
    game.showToast(QStringLiteral("two"));
    // Now 2.5 s after the first toast and 1 s after the second. A hide job left over from the
    // first would have fired at 2.0 s and removed the newer text.
    rig.advance(1.0);
    EXPECT_EQ(game.toast(), QStringLiteral("two"));
    rig.advance(1.05);
    EXPECT_EQ(game.toast(), std::nullopt);
}
