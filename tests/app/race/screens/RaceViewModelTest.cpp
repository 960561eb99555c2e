// The race screen's model over a practice round on fakes: a race played by taps and spoken
// answers to its results and the next round, the station card of every kind and its text
// directions, leaving, and the practice setup's settings, start and launch key.
#include <QRegularExpression>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "app/foundation/settings/AppSettings.h"
#include "app/race/screens/RaceSetupModel.h"
#include "app/race/screens/RaceTaskArea.h"
#include "tests/app/race/screens/RaceScreenRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Plays practice rounds through RaceViewModel without drawing, and checks the texts and states
// that the screen shows. A test opens a race, calls appear to start the round, uses untilTask to
// reach the next open station, and answers with pick or by handing the audio fake a spoken result.
// The card tests leave the view model out and call raceStationCard on a bare game with text
// directions of their own. The setup tests cover RaceSetupModel, which keeps its choices in the
// settings and hands over a finished race through raceReady.
class RaceScreenModel : public ::testing::Test, protected RaceScreenRig {
protected:
    void SetUp() override { ASSERT_TRUE(loaded); }

    RaceCardOption option(const RaceViewModel &race, int index) const
    {
        // An index outside the list gives a default option instead of a crash, so a missing option
        // shows up as a failed expectation.
        return race.card().options.value(index);
    }
    // Answers the station the own car stands at: the right option (or a clean spoken take),
    // after one wrong tap when `wrongFirst`.
    void answer(RaceViewModel &race, bool wrongFirst)
    {
        // A copy, so the options and the right index stay usable while the picks below change the
        // game.
        const RaceStation station = *race.game()->currentStation();
        if (station.kind == RaceStationKind::speak) {
            // A failed ASSERT only leaves this helper, so callers wrap it in
            // ASSERT_NO_FATAL_FAILURE to stop the test as well. A speaking station ignores
            // `wrongFirst`.
            ASSERT_TRUE(audio->onResult);
            audio->onResult(test::cleanOutcome());
            return;
        }
        if (wrongFirst) {
            // The option after the right one, wrapping at the end: with three options and answer 2
            // this gives 0. It differs from the answer as long as there are at least two options.
            const int wrong = (station.answer + 1) % int(station.options.size());
            race.pick(wrong);
            EXPECT_EQ(race.card().status, "Attempt 2 of 2");
            EXPECT_TRUE(option(race, wrong).wrong);
            EXPECT_FALSE(option(race, wrong).enabled);
            EXPECT_TRUE(option(race, station.answer).enabled);
            advance(1.0);
        }
        race.pick(station.answer);
    }
};

} // namespace

// Each group of what the screen shows is announced on its own, and only when its values changed:
// a wrong tap redraws the card, not the screen, the station line or the connection.
TEST_F(RaceScreenModel, EachGroupIsAnnouncedOnlyWhenItsValuesChange)
{
    RaceViewModel race;
    race.open(raceEnv.get(), everyKindRace());
    race.appear();
    ASSERT_TRUE(untilTask(race));
    // The first station is the speaking one; passing it brings the car to the article station,
    // which has options to tap.
    ASSERT_NO_FATAL_FAILURE(answer(race, false));
    ASSERT_TRUE(untilTask(race));
    ASSERT_EQ(race.card().kind, "article");
    // The spies are created only now, so the announcements made on the way here are not counted.
    QSignalSpy screen(&race, &RaceViewModel::screenChanged);
    QSignalSpy stations(&race, &RaceViewModel::stationsChanged);
    QSignalSpy connection(&race, &RaceViewModel::connectionChanged);
    QSignalSpy card(&race, &RaceViewModel::cardChanged);
    const RaceStation station = *race.game()->currentStation();
    race.pick((station.answer + 1) % int(station.options.size()));
    // One tap may announce the card more than once, so only a minimum is checked; the other three
    // groups must stay at exactly zero.
    EXPECT_GE(card.count(), 1);
    EXPECT_EQ(race.card().status, "Attempt 2 of 2");
    EXPECT_EQ(screen.count(), 0);
    EXPECT_EQ(stations.count(), 0);
    EXPECT_EQ(connection.count(), 0);
}

TEST_F(RaceScreenModel, APracticeRaceIsPlayedToItsResultsAndAnotherRound)
{
    RaceViewModel race;
    race.open(raceEnv.get(), everyKindRace());
    // Opening alone starts no round: the screen stays at Loading until appear makes the game.
    EXPECT_EQ(race.screen(), RaceViewModel::Screen::Loading);
    race.appear();
    ASSERT_EQ(rounds, 1);
    EXPECT_EQ(race.screen(), RaceViewModel::Screen::Racing);
    EXPECT_EQ(race.stationLine(), "Station 1 / 9");
    EXPECT_EQ(race.stationCountText(), "9 stations");
    ASSERT_TRUE(until([&] { return race.countdownText() == "3"; }, 10));
    ASSERT_TRUE(until([&] { return race.countdownText() == "Go!"; }, 10));
    EXPECT_EQ(race.standings().size(), 4) << "the learner and three practice rivals (no ghost yet)";
    EXPECT_TRUE(race.standings().front().self ||
                !race.standings().front().name.isEmpty());

    const QStringList titles{"Station 1 · Speak", "Station 2 · der, die or das?", "Station 3 · Which meaning?",
                             "Station 4 · Fill the gap", "Station 5 · Right or wrong?",
                             "Station 6 · What do you hear?", "Station 7 · Which word?", "Station 8 · Plural?",
                             "Station 9 · Which sentence fits?"};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(titles[i].toStdString());
        ASSERT_TRUE(untilTask(race));
        const RaceCardContent card = race.card();
        EXPECT_EQ(card.title, titles[i]);
        EXPECT_EQ(card.status, "Attempt 1 of 2");
        EXPECT_EQ(race.stationLine(), QStringLiteral("Station %1 / 9").arg(i + 1));
        EXPECT_EQ(race.dock()->showsMic(), i == 0) << "the microphone only at the speaking station's open task";
        // Only the article station, at i == 1, gets a wrong tap first. That is the single mistake
        // expected in the results below.
        ASSERT_NO_FATAL_FAILURE(answer(race, i == 1));
        // The solution block is up directly after the answer; untilTask at the top of the loop
        // then waits for the next station to open.
        ASSERT_EQ(race.card().block, "solution");
        EXPECT_TRUE(race.card().correct) << "right, at the first or the second try";
    }
    ASSERT_TRUE(until([&] { return race.finish().shown; }, 30));
    EXPECT_FALSE(race.card().shown);
    const RaceFinishContent finish = race.finish();
    EXPECT_TRUE(finish.title.startsWith("Finish! "));
    EXPECT_EQ(race.stationLine(), "Station 9 / 9") << "the counter stays at N / N past the last station";
    // Which text shows depends on how far the rivals have come by now, so each of the three is
    // accepted.
    EXPECT_TRUE(finish.status.startsWith("Waiting for ") ||
                finish.status == "Everyone finished" ||
                finish.status == "Another round?");

    // The spy sits on the game, not the view model, so it counts real changes of the value rather
    // than taps.
    QSignalSpy shown(race.game(), &RaceGame::showResultChanged);
    race.showResults();
    race.showResults();
    EXPECT_EQ(shown.count(), 1) << "a second tap sets nothing";
    EXPECT_EQ(race.screen(), RaceViewModel::Screen::Results);
    const QList<RaceResultRow> rows = race.resultRows();
    ASSERT_EQ(rows.size(), 4);
    // The learner's place depends on the rivals, so the row is found by its flag and not by its
    // position.
    const auto own = std::find_if(rows.begin(), rows.end(), [](const RaceResultRow &r) { return r.isSelf; });
    ASSERT_NE(own, rows.end());
    // Minutes, two-digit seconds and one tenth: "1:05.3" matches, "1:5.3" does not.
    EXPECT_TRUE(QRegularExpression("^\\d+:\\d\\d\\.\\d$").match(own->time).hasMatch())
        << own->time.toStdString();
    EXPECT_EQ(own->mistakes, 1);
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].place, i + 1);
    EXPECT_TRUE(race.canAgain());
    EXPECT_FALSE(race.hostStarts());
    EXPECT_FALSE(race.alone());
    EXPECT_TRUE(race.legend().contains("ghost"));
    EXPECT_TRUE(race.pointsLine().isEmpty());

    // Another round of the built-in content: a new round on the same screen.
    const QString was = race.roundID();
    // The old id is saved before this call, because roundID names the new round afterwards.
    race.again();
    ASSERT_EQ(rounds, 2);
    EXPECT_NE(race.roundID(), was);
    EXPECT_EQ(race.screen(), RaceViewModel::Screen::Racing);
    EXPECT_EQ(race.definition()->stations.size(), 9u);
    EXPECT_TRUE(env.logLines().join("\n").contains(QStringLiteral("race: new round %1 (was %2)")
                                                       .arg(QString::fromStdString(race.definition()->id), was)));
    // Runs the events left queued by the change of rounds and then a tenth of a second of the new
    // one; the test only asks that both pass without trouble.
    QCoreApplication::processEvents();
    advance(0.1);
}

TEST(RaceStationCard, FollowsThePhaseAndEachTextItsLanguage)
{
    test::RaceGameRig rig;
    RaceGame &game = rig.make(everyKindRace());
    game.start();
    RaceTextDirections ltr;
    // The game has started but the car is not at the station yet, so the card already shows the
    // task while its options stay closed.
    RaceCardContent card = raceStationCard(game, ltr);
    EXPECT_EQ(card.status, "Driving …");
    EXPECT_FALSE(card.open);
    EXPECT_EQ(card.block, "task") << "the station ahead shows while the car drives";
    ASSERT_TRUE(rig.untilTask());

    struct Case {
        int station;
        const char *layout;
        bool optionsRtlWithArabic;
    };
    // Right to left: the prompt and the solution of a Persian course, the options of meaning and
    // translate for an Arabic speaker; the rest of the options always left to right.
    const Case cases[] = {{2, "row", false},    {3, "grid", true},   {4, "column", false}, {5, "row", false},
                          {6, "grid", false},   {7, "grid", true},   {8, "grid", false},   {9, "column", false}};
    // A right-to-left course and an Arabic speaker, the same for every case, so differences
    // between the rows come from the kind of station alone.
    RaceTextDirections rtl{true, QStringLiteral("ar")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.station);
        // Pass the stations before this one.
        while (game.currentStation()->number < c.station) {
            // One game serves all the cases, which is why they are in ascending order. Passing
            // with right answers keeps penalty stops out of the way.
            if (game.currentStation()->kind == RaceStationKind::speak)
                rig.audio->onResult(test::cleanOutcome());
            else
                game.pick(game.currentStation()->answer);
            ASSERT_TRUE(rig.untilTask(60));
        }
        card = raceStationCard(game, rtl);
        EXPECT_EQ(card.layout, c.layout);
        // True only for stations 3 and 7. The prompt follows the course's direction at every
        // station, whatever the options do.
        EXPECT_EQ(card.optionsRightToLeft, c.optionsRtlWithArabic);
        EXPECT_TRUE(card.promptRightToLeft);
        EXPECT_EQ(card.showsPrompt, c.station != 6) << "the listening station hides its prompt";
        // The same station with another learner language, so at 3 and 7 this shows that the code
        // decides the direction of the options.
        EXPECT_FALSE(raceStationCard(game, {false, QStringLiteral("zz")}).optionsRightToLeft)
            << "a code that names no language runs left to right";
    }
    // The game still stands at station 9, the last case.
    EXPECT_EQ(raceStationCard(game, ltr).options.size(), 3);
}

TEST(RaceStationCard, ShowsTheCorrectionOrThePlainResolution)
{
    test::RaceGameRig rig;
    RaceDefinition race = everyKindRace();
    // The gap and the right-or-wrong station only.
    race.stations = {race.stations[3], race.stations[4]};
    // The two stations kept the numbers 4 and 5 from the full race; they are numbered again to
    // count from 1 in the shorter one.
    race.stations[0].number = 1;
    race.stations[1].number = 2;
    // Set on the gap station alone, so the empty `why` checked at the other station shows that the
    // text does not carry over.
    race.stations[0].why = "habe goes with ich.";
    RaceGame &game = rig.make(race);
    game.start();
    ASSERT_TRUE(rig.untilTask());
    // Twice wrong at the gap: the correction against the gap sentence, the why, then the stop.
    game.pick(1);
    EXPECT_EQ(raceStationCard(game, {}).status, "Attempt 2 of 2");
    // A wrong first try leaves the station open. Only the second wrong pick, a second later,
    // brings the solution.
    rig.advance(1.0);
    game.pick(2);
    RaceCardContent card = raceStationCard(game, {});
    ASSERT_EQ(card.block, "solution");
    EXPECT_FALSE(card.correct);
    EXPECT_TRUE(card.showsCorrection);
    EXPECT_FALSE(card.showBase);
    EXPECT_EQ(card.why, "habe goes with ich.");
    // Steps of 0.05 s for at most 20 s, stopping at the first step that shows the penalty. If the
    // limit runs out, the ASSERT below fails instead of the loop hanging.
    for (int i = 0; i < 400 && raceStationCard(game, {}).block != "penalty"; ++i)
        rig.advance(0.05);
    card = raceStationCard(game, {});
    ASSERT_EQ(card.block, "penalty");
    // The remaining seconds are checked as a range, 1 to 5, because the loop does not fix the
    // exact moment.
    EXPECT_GE(card.penaltyRemaining, 1);
    EXPECT_LE(card.penaltyRemaining, 5);
    EXPECT_EQ(card.resolution, "Ich habe einen Hund.");

    // A right answer at right-or-wrong: the plain resolution, no why.
    ASSERT_TRUE(rig.untilTask(60));
    // Missing the first station costs time but does not hold the car there: after the stop the
    // race goes on to the next one.
    EXPECT_EQ(game.currentStation()->number, 2);
    game.pick(1);
    card = raceStationCard(game, {});
    EXPECT_TRUE(card.correct);
    EXPECT_FALSE(card.showsCorrection);
    EXPECT_TRUE(card.why.isEmpty());
}

TEST_F(RaceScreenModel, LeavingStopsTheRoundAndClosesTheScreen)
{
    RaceViewModel race;
    race.open(raceEnv.get(), everyKindRace());
    race.appear();
    ASSERT_TRUE(untilTask(race));
    EXPECT_EQ(race.leaveMessage(), "Your progress in this race will be lost.");
    EXPECT_FALSE(race.showsEndForEveryone());
    QSignalSpy dismissed(&race, &RaceViewModel::dismissRequested);
    // Picked out before leaving, so the stops counted below belong to the round that was left.
    const auto audioOfRound = audio;
    race.leave();
    EXPECT_EQ(dismissed.count(), 1);
    // After leaving there is no game, so whoever reads it from the model has to expect null.
    EXPECT_EQ(race.game(), nullptr);
    EXPECT_GT(audioOfRound->stops, 0);
    // Showing the screen again makes a second round; the one that was left is not resumed.
    race.appear();
    EXPECT_EQ(rounds, 2) << "a screen shown again after leaving starts afresh";
}

TEST_F(RaceScreenModel, TheHornAndReactionsFollowTheRound)
{
    RaceViewModel race;
    race.open(raceEnv.get(), everyKindRace());
    race.appear();
    ASSERT_TRUE(untilTask(race));
    // Read instead of assumed, so the test holds for whatever number of horns a round grants, as
    // long as there is one.
    const int horns = race.hornsLeft();
    ASSERT_GT(horns, 0);
    EXPECT_TRUE(race.hornEnabled());
    race.honk();
    EXPECT_EQ(race.hornsLeft(), horns - 1);
    EXPECT_TRUE(race.reactionsEnabled());
    // The model's own list supplies the text, and the scene must receive the same emoji as its
    // latest one.
    race.react(RaceViewModel::reactions().at(2));
    EXPECT_FALSE(race.reactionsEnabled()) << "one reaction blocks all four for a while";
    ASSERT_FALSE(scene->emojis.empty());
    EXPECT_EQ(scene->emojis.back().second, "\U0001F44F");
    race.overview();
    EXPECT_EQ(scene->overviews.back(), 3.0);
}

TEST_F(RaceScreenModel, TheSetupKeepsItsChoicesAndStartsOrSaysWhy)
{
    RaceSetupModel setup;
    setup.setEnvironment(raceEnv.get());
    EXPECT_EQ(setup.levelName(), "A1");
    EXPECT_EQ(setup.stations(), 10);
    EXPECT_EQ(setup.mode(), RaceEntryModel::Mode::Mixed);
    EXPECT_EQ(setup.focus(), "mixed");
    EXPECT_FALSE(setup.canStart()) << "no language package yet";

    setup.setStations(20);
    setup.setMode(RaceEntryModel::Mode::Silent);
    setup.setFocus("vocabulary");
    // Each setter writes its choice to the settings under its own key at once, without waiting for
    // start.
    EXPECT_EQ(env.settings().value("raceStations").toInt(), 20);
    EXPECT_EQ(env.settings().value("raceMode").toString(), "silent");
    EXPECT_EQ(env.settings().value("raceFocus").toString(), "vocabulary");

    QSignalSpy ready(&setup, &RaceSetupModel::raceReady);
    // canStart governs the button only; start itself builds the race from the content at hand, as
    // the 20 stations below show.
    setup.start();
    ASSERT_EQ(ready.count(), 1) << "Start acts even while the button is disabled";
    EXPECT_EQ(setup.definition()->stations.size(), 20u);
    EXPECT_EQ(setup.definition()->mode, RaceMode::silent);

    // Stored texts that name nothing: a mixed A1 race.
    env.settings().setValue("raceMode", "");
    env.settings().setValue("raceFocus", "everything");
    env.settings().setValue("learnerLevel", "Z9");
    // The settings were written past the model, which still follows them: levels and modes are
    // read when asked for, not kept from setEnvironment.
    EXPECT_EQ(setup.levelName(), "A1");
    setup.start();
    ASSERT_EQ(ready.count(), 2);
    // The earlier choice was silent, so mixed here proves that the newly stored text was read and
    // replaced by the fallback.
    EXPECT_EQ(setup.definition()->mode, RaceMode::mixed);
    EXPECT_EQ(setup.definition()->level, "A1");

    // Too few stations: the note, nothing else changes.
    setup.setStations(3);
    setup.start();
    // The count stays at 2: a race that cannot be built is not announced, it only raises the note.
    EXPECT_EQ(ready.count(), 2);
    EXPECT_TRUE(setup.noContent());
    setup.setNoContent(false);
    EXPECT_EQ(setup.stations(), 3);
    // The empty mode text is still stored. mode reports it as Other, while start treats the same
    // text as mixed.
    EXPECT_EQ(setup.mode(), RaceEntryModel::Mode::Other) << "shown as no choice";
}

TEST_F(RaceScreenModel, TheLaunchKeyStartsOneRacePerRun)
{
    env.settings().setValue(RaceSettings::kStartKey, true);
    RaceSetupModel first;
    first.setEnvironment(raceEnv.get());
    QSignalSpy ready(&first, &RaceSetupModel::raceReady);
    first.autoStart();
    // The start is delayed: nothing at 1.4 s, the race at 1.6 s, so the delay lies between the
    // two.
    advance(1.4);
    EXPECT_EQ(ready.count(), 0);
    advance(0.2);
    EXPECT_EQ(ready.count(), 1);

    RaceSetupModel again;
    again.setEnvironment(raceEnv.get());
    QSignalSpy readyAgain(&again, &RaceSetupModel::raceReady);
    again.autoStart();
    // Neither a second model nor another call on the first starts a race again, so the limit does
    // not belong to one model. The 3 s that follow are well past the delay, which rules out a
    // start that is merely late.
    first.autoStart();
    advance(3);
    EXPECT_EQ(readyAgain.count(), 0);
    EXPECT_EQ(ready.count(), 1);
}
