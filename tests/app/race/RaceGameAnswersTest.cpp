// Stations and answers: taps, spoken verdicts, skips, the five-second stop, the voiced
// resolution with its 12 s cap on the system voice, the tap block and the finish.
#include <gtest/gtest.h>

#include "RaceGameRig.h"
#include "app/foundation/settings/AppSettings.h"

using namespace quendal;
using namespace quendal::test;

namespace {

RaceOnline twoPlayers() { return RaceOnline{"a", {racePlayer("a", 0), racePlayer("b", 1)}, std::nullopt, false, {}}; }

} // namespace

// The right option is 1, the default of station(), so 0 and 2 are both wrong. The first miss sends
// mistakes 1 without a cross; the second one sends mistakes 2 with the cross and starts the
// penalty.
TEST(RaceGameAnswers, TwoWrongTapsOnlineSendMistakesThenAdvanceAfterTheStop)
{
    RaceGameRig rig;
    RaceGame &game = rig.make(articleRace(3), twoPlayers());
    game.start();
    ASSERT_TRUE(rig.untilTask());
    EXPECT_EQ(rig.audio->words, (std::vector<QString>{QStringLiteral("Hund")}));
    game.pick(0);
    ASSERT_EQ(rig.sent.size(), 1u);
    EXPECT_EQ(rig.sent[0].t, "mistake");
    EXPECT_EQ(rig.sent[0].cross, false);
    EXPECT_EQ(rig.sent[0].mistakes, 1);
    EXPECT_EQ(rig.scene->marks["a"], 1);
    game.pick(0); // the same wrong option again: ignored
    EXPECT_EQ(rig.sent.size(), 1u);
    game.pick(2);
    ASSERT_EQ(rig.sent.size(), 2u);
    EXPECT_EQ(rig.sent[1].cross, true);
    EXPECT_EQ(rig.sent[1].mistakes, 2);
    EXPECT_EQ(rig.sent[1].crosses, 1);
    EXPECT_EQ(rig.haptics, (std::vector<bool>{false, false}));
    // 0.35 s, the resolution voiced (no clip: the word voice), then five seconds of stop.
    rig.advance(0.4);
    EXPECT_EQ(rig.audio->words.back(), QStringLiteral("der Hund"));
    EXPECT_EQ(game.penaltyRemaining(), 5);
    EXPECT_EQ(rig.scene->crosses, (std::vector<std::string>{"a"}));
    rig.advance(1.0);
    EXPECT_EQ(game.penaltyRemaining(), 4);
    rig.advance(3.5);
    // The stop ends about 0.35 + 5 = 5.35 s after the cross. Here 0.4 + 1.0 + 3.5 = 4.9 s have
    // passed, so only the two mistakes are out; the next 0.6 s reach 5.5 s and bring the advance.
    EXPECT_EQ(rig.sent.size(), 2u);
    rig.advance(0.6);
    EXPECT_EQ(game.penaltyRemaining(), 0);
    ASSERT_EQ(rig.sent.size(), 3u);
    EXPECT_EQ(rig.sent[2].t, "advance");
    EXPECT_EQ(rig.sent[2].progress, 1);
    EXPECT_EQ(rig.sent[2].finished, false);
    EXPECT_FALSE(rig.sent[2].time);
    EXPECT_EQ(game.engine().phase(), RaceEngine::Phase::driving());
}

// The article comes from the prompt, die Katze, while the word listened for is the station's own
// word, which station() sets to Hund whatever the prompt.
TEST(RaceGameAnswers, SpeakingStationListensWithItsArticleAndARightAnswerMovesOnQuickly)
{
    RaceGameRig rig;
    RaceGame &game = rig.make(raceOf({station(1, RaceStationKind::speak, "die Katze"),
                                      station(2, RaceStationKind::speak, "Katze")}),
                              twoPlayers());
    game.start();
    ASSERT_TRUE(rig.untilTask());
    EXPECT_EQ(rig.audio->resets, 1);
    ASSERT_EQ(rig.audio->articles.size(), 1u);
    EXPECT_EQ(rig.audio->articles[0], Article::die);
    EXPECT_EQ(rig.audio->listenWords[0], QStringLiteral("Hund"));
    // The fake never answers by itself. sayThenListen() has to run first, since it stores this
    // callback, so the test waits for the task before calling it.
    rig.audio->onResult(cleanOutcome());
    EXPECT_TRUE(rig.logged(QStringLiteral("race: speech at station 1 clean=true → right")));
    EXPECT_EQ(rig.effects.back(), RaceSoundEffect::right);
    rig.advance(0.8);
    EXPECT_EQ(game.engine().me().progress, 0);
    rig.advance(0.1);
    EXPECT_EQ(game.engine().me().progress, 1);
    // Own progress moves between 0.8 and 0.9 s after the answer, but the message is a separate,
    // later step: it is out by 1.35 s, and still unsent here.
    EXPECT_TRUE(rig.sent.empty());
    rig.advance(0.45);
    ASSERT_EQ(rig.sentTypes(), (std::vector<std::string>{"advance"}));
    // The second station's prompt has no article.
    ASSERT_TRUE(rig.untilTask());
    EXPECT_EQ(rig.audio->articles.back(), std::nullopt);
}

// A skip lifts the mistakes to 2 instead of adding 2: from 0 it gives 2, and after one wrong
// answer 1 also becomes 2, with a single cross in both cases.
TEST(RaceGameAnswers, AWrongSpokenAnswerListensAgainAndSkipsAlwaysFail)
{
    const struct {
        bool wrongFirst;
        int mistakes;
    } cases[] = {{false, 2}, {true, 2}};
    for (const auto &c : cases) {
        RaceGameRig rig;
        RaceGame &game = rig.make(raceOf({station(1, RaceStationKind::speak), station(2, RaceStationKind::speak)}));
        game.start();
        ASSERT_TRUE(rig.untilTask());
        if (c.wrongFirst) {
            rig.audio->onResult(incompleteOutcome());
            EXPECT_EQ(game.engine().me().mistakes, 1);
            rig.advance(0.65);
            EXPECT_EQ(rig.audio->prompts.size(), 2u); // listening again
        }
        // The fake's state changes only when a test sets it. It is set here because the skip's log
        // line names the state of the check.
        rig.audio->state = SpeakCheckState::listening;
        game.skip();
        EXPECT_EQ(game.engine().me().mistakes, c.mistakes);
        EXPECT_EQ(game.engine().me().crosses, 1);
        EXPECT_EQ(game.engine().phase(), RaceEngine::Phase::resolved(false));
        EXPECT_TRUE(rig.logged(QStringLiteral("W race: speech station 1 skipped (check listening)")));
    }
}

TEST(RaceGameAnswers, ASystemVoiceThatNeverEndsHoldsTheRaceAtMostTwelveSeconds)
{
    RaceGameRig rig;
    RaceStation gap = station(1, RaceStationKind::gap);
    RaceGame &game = rig.make(raceOf({gap, station(2, RaceStationKind::gap)}));
    // Must be set before the resolution is spoken, because speak() copies the flag into speaking
    // at the moment of the call.
    rig.audio->speakerNeverEnds = true;
    game.start();
    ASSERT_TRUE(rig.untilTask());
    EXPECT_TRUE(rig.audio->words.empty()); // a gap station plays nothing on arrival
    game.pick(1);
    rig.advance(0.4);
    EXPECT_EQ(rig.audio->spoken, (std::vector<QString>{QStringLiteral("der Hund")}));
    // The voice starts about 0.35 s after the tap, so the cap falls near 12.35 s. At 0.4 + 11.0 =
    // 11.4 s the car still waits; at 12.9 s it has moved on.
    rig.advance(11.0);
    EXPECT_EQ(game.engine().me().progress, 0);
    rig.advance(1.5);
    EXPECT_EQ(game.engine().me().progress, 1);
    EXPECT_TRUE(rig.logged(QStringLiteral("system voice still speaking after 12 s")));
}

TEST(RaceGameAnswers, MissingSentencePackIsReportedOnceAndTheSystemVoiceSpeaks)
{
    RaceGameRig rig;
    RaceStation tf = station(1, RaceStationKind::trueFalse, "Der Hund bellt.");
    tf.audio = "clip-1";
    tf.resolutionAudio = "clip-1-solution";
    RaceGame &game = rig.make(raceOf({tf, station(2, RaceStationKind::trueFalse, "Die Katze bellt.")}));
    // The same outcome answers the question, its replay and the resolution, so each of the three
    // falls back to the system voice.
    rig.audio->sentenceOutcome = SentencePlayOutcome::noClip(false);
    game.start();
    ASSERT_TRUE(rig.untilTask());
    rig.advance(0.1);
    EXPECT_EQ(rig.audio->sentences, (std::vector<QString>{QStringLiteral("clip-1")}));
    EXPECT_EQ(rig.audio->spoken, (std::vector<QString>{QStringLiteral("Der Hund bellt.")}));
    game.replay();
    rig.advance(0.1);
    EXPECT_EQ(rig.audio->spoken.size(), 2u);
    // Both failures share the key voice.A1, which ends in the station's level, so the second one
    // speaks again but adds nothing to the history.
    EXPECT_TRUE(rig.errors.hasShownOnce(QStringLiteral("voice.A1")));
    EXPECT_EQ(rig.errors.history().size(), 1u);
    // The resolution clip is missing too: the system voice speaks it, and the race goes on.
    game.pick(1);
    rig.advance(0.4);
    EXPECT_EQ(rig.audio->sentences.back(), QStringLiteral("clip-1-solution"));
    EXPECT_EQ(rig.audio->spoken.back(), QStringLiteral("der Hund"));
    rig.advance(0.6);
    EXPECT_EQ(game.engine().me().progress, 1);
    EXPECT_EQ(rig.errors.history().size(), 1u);
}

TEST(RaceGameAnswers, AnUnplayableResolutionClipIsLoggedAndSpoken)
{
    RaceGameRig rig;
    RaceStation meaning = station(1, RaceStationKind::meaning);
    meaning.resolutionAudio = "clip-9";
    RaceGame &game = rig.make(raceOf({meaning, station(2, RaceStationKind::meaning)}));
    // A clip that fails to play differs from a missing one: it goes to the log with its reason,
    // and the fallback still speaks so that the round can go on.
    rig.audio->sentenceOutcome = SentencePlayOutcome::playFailed(QStringLiteral("broken"));
    game.start();
    ASSERT_TRUE(rig.untilTask());
    game.pick(1);
    rig.advance(0.4);
    // A station with a word: the word voice says the resolution.
    EXPECT_EQ(rig.audio->words.back(), QStringLiteral("der Hund"));
    EXPECT_TRUE(rig.logged(QStringLiteral("W voice: sentence A1 not playable (broken) → fallback")));
    rig.advance(0.5);
    EXPECT_EQ(game.engine().me().progress, 1);
}

TEST(RaceGameAnswers, TapsAreBlockedInTheBackgroundAndForAMomentAfterTheReturn)
{
    RaceGameRig rig;
    RaceGame &game = rig.make(articleRace(3));
    game.start();
    ASSERT_TRUE(rig.untilTask());
    game.setActive(false);
    game.pick(1);
    EXPECT_EQ(game.engine().phase(), RaceEngine::Phase::task());
    game.setActive(true);
    // The block outlasts the return: a tap 0.5 s after it still leaves the phase at task, and one
    // after 1.0 s counts.
    rig.advance(0.5);
    game.pick(1);
    EXPECT_EQ(game.engine().phase(), RaceEngine::Phase::task());
    EXPECT_FALSE(rig.logged(QStringLiteral("race: answer 1")));
    rig.advance(0.5);
    game.pick(1);
    EXPECT_EQ(game.engine().phase(), RaceEngine::Phase::resolved(true));
    EXPECT_TRUE(rig.logged(QStringLiteral("race: answer 1 at station 1 → right")));
    EXPECT_TRUE(rig.logged(QStringLiteral("race: app inactive at station 1, phase task")));
}

TEST(RaceGameAnswers, ReturningToASpeakingStationListensAgainUnlessItStillListens)
{
    for (const auto state : {SpeakCheckState::idle, SpeakCheckState::listening}) {
        RaceGameRig rig;
        RaceGame &game = rig.make(raceOf({station(1, RaceStationKind::speak), station(2, RaceStationKind::speak)}));
        game.start();
        ASSERT_TRUE(rig.untilTask());
        // Arriving has already prompted once, so the count is taken as a baseline. After the
        // return an idle check must add one prompt and a listening one none.
        const std::size_t prompts = rig.audio->prompts.size();
        rig.audio->state = state;
        game.setActive(false);
        game.setActive(true);
        rig.advance(0.75);
        EXPECT_EQ(rig.audio->prompts.size(), prompts + (state == SpeakCheckState::idle ? 1 : 0));
    }
}

TEST(RaceGameAnswers, LastStationOnlineSendsFinishedAndWaitsForResultsToCelebrate)
{
    RaceGameRig rig;
    RaceGame &game = rig.make(articleRace(2), twoPlayers());
    game.start();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(rig.untilTask());
        game.pick(1);
        rig.advance(1.0);
    }
    ASSERT_GE(rig.sent.size(), 2u);
    EXPECT_EQ(rig.sent.back().t, "advance");
    EXPECT_EQ(rig.sent.back().progress, 2);
    EXPECT_EQ(rig.sent.back().finished, true);
    EXPECT_EQ(rig.effects.back(), RaceSoundEffect::finish);
    // Progress 2 of 2 puts the car at position 3: a car is sent to the station after its progress,
    // and beyond the last one that is the finish.
    EXPECT_EQ(rig.scene->positions["a"], 3);
    EXPECT_EQ(rig.scene->highlighted, std::nullopt);
    // The finish sound plays at the line, but the place is the server's to give, so confetti and
    // fanfare wait for its results message.
    EXPECT_FALSE(game.celebrated());
    EXPECT_EQ(rig.scene->confettis, 0);
    // No ghost times online.
    EXPECT_FALSE(rig.env.settings().contains(QString::fromStdString(RaceGame::ghostKey(game.definition(), ""))));
}
