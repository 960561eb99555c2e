// The road's play screen without a window, in virtual time: the session it keeps and replaces,
// the start (the package check, a refused microphone), the window's states, the live settings,
// the summary's reveal, the review states a review road writes, keep going, and what the panel
// shows at a gate.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWindow>

#include "app/foundation/stores/LearningStore.h"
#include "app/road/session/screens/RoadHoldPress.h"
#include "app/road/session/screens/RoadPlayTexts.h"
#include "app/road/session/screens/RoadSettings.h"
#include "app/speech/SpeechSettings.h"
#include "tests/app/road/RoadScreenRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Gives a road of the Review kind, the kind whose gates write review states to the learning store.
// A plain roadLevel() road of the same words writes none, so tests that need such states start
// from here.
RoadLevel review(std::vector<std::string> words)
{
    RoadLevel level = roadLevel(std::move(words), RoadKind::Review{});
    level.id = "review";
    return level;
}

// Drives every gate of the rig's road ("tante" each time), right or by a skip.
void driveThrough(RoadScreenRig &rig, const std::vector<bool> &right)
{
    // With automatic listening on, a gate would go from armed straight to listening. Switched off,
    // each gate stops at armed, which the loop asserts before it answers.
    rig.words.speech.setAutoListen(false);
    rig.appearAtFirstGate();
    for (std::size_t gate = 0; gate < right.size(); ++gate) {
        // A fatal failure leaves only this helper, not the test that called it. Callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE so that they stop as well.
        ASSERT_EQ(rig.phase(), RoadPhase::armed) << "gate " << gate;
        if (right[gate]) {
            rig.sayTanteRight();
            ASSERT_EQ(rig.phase(), RoadPhase::passed);
            // Covers the pause after a pass and then the whole drive, so the road stands at the
            // next gate or at the finish. After a skip the pause is shorter, 0.6 instead of 0.95.
            rig.advance(0.95 + RoadGame::driveDuration);
        } else {
            rig.model.moveOn();
            rig.advance(0.6 + RoadGame::driveDuration);
        }
        // After the last gate there is no next word to announce, so the steps below are left out.
        // The road stays at the moment of finishing, and callers measure the reveal from there.
        if (rig.phase() == RoadPhase::finished)
            return;
        // Ends the announcement at the next gate: playback is marked as over, one short step of
        // time lets the road notice it, and the queued work then runs. Without these steps the
        // gate would not be armed when the loop comes round.
        rig.road.library.setIsPlaying(false);
        rig.advance(0.015);
        rig.road.finishWork();
    }
}

} // namespace

TEST(RoadGameViewModelTest, TheSessionIsMadeOnceOnFirstUseAndBegunOnlyWhenTheScreenAppears)
{
    RoadScreenRig rig(roadLevel({"tante", "nass"}));
    EXPECT_EQ(rig.sessionsMade, 0) << "opening makes nothing";
    // The first call makes the session and the second returns the same object, so the count stays
    // at 1. Making it does not begin it: the phase is still idle until appear().
    RoadSession *first = rig.model.session();
    EXPECT_EQ(rig.model.session(), first);
    EXPECT_EQ(rig.sessionsMade, 1);
    EXPECT_EQ(rig.phase(), RoadPhase::idle);
    EXPECT_EQ(rig.model.content(), RoadPlay::Content::Starting);
    EXPECT_EQ(rig.model.box().generation(), 0);

    rig.model.appear();
    // The start finishes in queued work, so the phase is read only after settle().
    settle();
    EXPECT_EQ(rig.phase(), RoadPhase::driving);
    EXPECT_EQ(rig.model.content(), RoadPlay::Content::Gate);
    EXPECT_EQ(rig.sessionsMade, 1);
    // Leaving the screen pauses a running road, and the session is kept for the next time it is
    // shown.
    rig.model.disappear();
    EXPECT_EQ(rig.phase(), RoadPhase::paused);
}

TEST(RoadGameViewModelTest, AScreenThatLeftWhileThePackageWasCheckedNeverStartsTheRoad)
{
    RoadScreenRig rig(roadLevel({"tante"}));
    // While the store is checking, appear() cannot begin the road. The rig keeps the end of the
    // check in pendingCheck, so the test decides when the check finishes.
    rig.words.package.models->setState(ModelStoreState::checking());
    rig.model.appear();
    ASSERT_TRUE(rig.pendingCheck);
    rig.model.disappear();
    // The check ends after the screen has gone. Its callback must see that and leave the session
    // unstarted, or a road would run with nobody watching.
    rig.pendingCheck();
    settle();
    EXPECT_EQ(rig.phase(), RoadPhase::idle);
    EXPECT_FALSE(rig.session().started());

    // Shown again: the check that ends now begins the road.
    rig.pendingCheck = {};
    rig.model.appear();
    ASSERT_TRUE(rig.pendingCheck);
    rig.pendingCheck();
    settle();
    EXPECT_EQ(rig.phase(), RoadPhase::driving);
}

TEST(RoadGameViewModelTest, TheRoadWaitsForTheModelAndStartsByItselfWhenItArrives)
{
    RoadScreenRig rig(roadLevel({"tante"}));
    // The speech side has no model and the package is still compiling, so the road can only wait.
    // The phase is waiting, not idle: it has been asked to begin.
    rig.road.speech.loadedModel.reset();
    rig.words.package.models->setState(ModelStoreState::compiling());
    rig.model.appear();
    EXPECT_EQ(rig.phase(), RoadPhase::waiting);
    EXPECT_EQ(rig.model.content(), RoadPlay::Content::Waiting);

    // The model is loaded before the store reports ready, because that report is what sets the
    // waiting road going. Nothing calls appear() or the session again in between.
    rig.road.speech.load();
    rig.words.package.models->setState(ModelStoreState::ready());
    settle();
    EXPECT_EQ(rig.phase(), RoadPhase::driving);
}

TEST(RoadGameViewModelTest, ARefusedMicrophoneShowsItsCardEvenWhileWaitingAndTryAgainAsksAnew)
{
    RoadScreenRig rig(roadLevel({"tante"}));
    // Set before appear(), since the start is what asks for the microphone. The refusal leaves the
    // phase at idle, so the card comes from micDenied() and not from a phase of its own.
    rig.road.mic->permission = RecordPermission::denied;
    rig.model.appear();
    settle();
    EXPECT_TRUE(rig.session().micDenied());
    EXPECT_EQ(rig.model.content(), RoadPlay::Content::MicRefused);
    EXPECT_EQ(rig.phase(), RoadPhase::idle);

    // Still refused: the card stays.
    rig.model.tryMicrophoneAgain();
    settle();
    EXPECT_EQ(rig.model.content(), RoadPlay::Content::MicRefused);

    // Allowed meanwhile: the road starts.
    rig.road.mic->permission = RecordPermission::granted;
    rig.model.tryMicrophoneAgain();
    settle();
    EXPECT_EQ(rig.phase(), RoadPhase::driving);
    EXPECT_EQ(rig.model.content(), RoadPlay::Content::Gate);

    // A refusal found while the road waits for the package is shown, not the waiting note.
    EXPECT_EQ(roadplay::content(RoadPhase::waiting, true, false), RoadPlay::Content::MicRefused);
}

TEST(RoadGameViewModelTest, HidingOrMinimisingPausesALostFocusDoesNotAndComingBackLeavesThePause)
{
    RoadScreenRig rig(roadLevel({"tante", "nass"}));
    rig.model.appear();
    settle();
    ASSERT_EQ(rig.phase(), RoadPhase::driving);
    // An inactive application with its window still in place may simply be beside another window,
    // so the road goes on.
    rig.model.windowStateChanged(Qt::ApplicationInactive, QWindow::Windowed);
    EXPECT_EQ(rig.phase(), RoadPhase::driving) << "focus lost only";
    // Here the application counts as active, so the minimised window alone has to be enough for
    // the pause.
    rig.model.windowStateChanged(Qt::ApplicationActive, QWindow::Minimized);
    EXPECT_EQ(rig.phase(), RoadPhase::paused);
    rig.model.windowStateChanged(Qt::ApplicationActive, QWindow::Windowed);
    settle();
    EXPECT_EQ(rig.phase(), RoadPhase::paused) << "a paused road waits for Resume";
    rig.model.resume();
    settle();
    // Only the end of the pause is checked, not which phase the road goes back to.
    EXPECT_NE(rig.phase(), RoadPhase::paused);
}

TEST(RoadGameViewModelTest, ARoadThatHadNotStartedBeginsAgainWhenTheWindowComesBack)
{
    RoadScreenRig waiting(roadLevel({"tante"}));
    waiting.road.speech.loadedModel.reset();
    waiting.model.appear();
    ASSERT_EQ(waiting.phase(), RoadPhase::waiting);
    // The window is hidden while the road waits. It has never started, so there is no pause to
    // keep, and the return may begin it without Resume.
    waiting.model.windowStateChanged(Qt::ApplicationHidden, QWindow::Hidden);
    // The model arrives while the window is hidden, and no change of the package's state is sent.
    // Only the window's return is left to start the road.
    waiting.road.speech.load();
    waiting.model.windowStateChanged(Qt::ApplicationActive, QWindow::Windowed);
    settle();
    EXPECT_EQ(waiting.phase(), RoadPhase::driving);
}

TEST(RoadGameViewModelTest, TheFiveSettingsReachTheRunningRoadAtOnce)
{
    RoadScreenRig rig(roadLevel({"tante", "nass"}));
    SpeechSettings *speech = &rig.words.speech;
    RoadSettings *road = &rig.roadSettings;
    // All the settings get known values before the road starts, so that every change further down
    // is a real one and the first phase at the gate is certain: listening, because automatic
    // listening is on.
    speech->setAutoListen(true);
    speech->setPlaybackRate(1.0);
    road->setSoundsOn(true);
    road->setAmbienceOn(false);
    rig.appearAtFirstGate();
    ASSERT_EQ(rig.phase(), RoadPhase::listening);

    speech->setAutoListen(false);
    EXPECT_FALSE(rig.session().autoListen());
    EXPECT_EQ(rig.phase(), RoadPhase::armed) << "off while listening: back to armed";
    speech->setAutoListen(true);
    EXPECT_EQ(rig.phase(), RoadPhase::listening) << "on while armed: listening at once";

    // Made after the start, so it counts only the changes from here on.
    QSignalSpy rate(&rig.session(), &RoadSession::playbackRateChanged);
    // One step of the cycle goes from 1.0 to 0.75. The session holds the tempo as a float, and
    // 0.75 is exact in both types, so plain equality works.
    rig.model.cycleTempo();
    EXPECT_EQ(speech->playbackRate(), 0.75);
    EXPECT_EQ(rig.session().playbackRate(), 0.75f);
    EXPECT_EQ(rig.model.tempoLabel(), QStringLiteral("0,75×"));
    // The setting already holds 0.75, so no signal may reach the session and the count stays at 1.
    speech->setPlaybackRate(0.75);
    EXPECT_EQ(rate.count(), 1) << "the same tempo again changes nothing";

    road->setSoundsOn(false);
    EXPECT_FALSE(rig.session().sounds().enabled());
    road->setAmbienceOn(true);
    EXPECT_TRUE(rig.session().sounds().ambienceEnabled());
    speech->setPlaybackRate(1.0);
    road->setSoundsOn(true);
    road->setAmbienceOn(false);
}

TEST(RoadGameViewModelTest, TheSummaryAndItsStarsAreRevealedOnTheTimeline)
{
    RoadScreenRig rig(roadLevel({"tante"}));
    QSignalSpy reveal(&rig.model, &RoadGameViewModel::revealChanged);
    ASSERT_NO_FATAL_FAILURE(driveThrough(rig, {true}));
    ASSERT_EQ(rig.phase(), RoadPhase::finished);
    EXPECT_EQ(rig.model.content(), RoadPlay::Content::None);
    // No star has sounded yet. The cache is looked at again after the reveal to show that each
    // star's sound was used by then.
    EXPECT_FALSE(rig.session().sounds().isCached(GameSounds::Effect::star(1)));

    // Counted from the finish, the summary comes at 1.60, the first star at 1.95 and the others
    // 0.28 apart, at 2.23 and 2.51. The steps stop just before and right on these times: 1.59
    // shows nothing, 1.60 the summary with no stars, 2.22 still one star, 2.23 two.
    rig.advance(1.59);
    EXPECT_FALSE(rig.model.showSummary());
    rig.advance(0.01);
    EXPECT_TRUE(rig.model.showSummary());
    EXPECT_EQ(rig.model.content(), RoadPlay::Content::Summary);
    EXPECT_EQ(rig.model.shownStars(), 0);
    rig.advance(0.35);
    EXPECT_EQ(rig.model.shownStars(), 1);
    rig.advance(0.27);
    EXPECT_EQ(rig.model.shownStars(), 1);
    rig.advance(0.01);
    EXPECT_EQ(rig.model.shownStars(), 2);
    rig.advance(0.28);
    EXPECT_EQ(rig.model.shownStars(), 3);
    for (int star = 1; star <= 3; ++star)
        EXPECT_TRUE(rig.session().sounds().isCached(GameSounds::Effect::star(star))) << "star " << star << " sounds";
    EXPECT_EQ(rig.model.starsLabel(), QStringLiteral("3 of 3 stars"));
    EXPECT_EQ(rig.model.countLine(), QStringLiteral("1 of 1 gates opened, 1 on the first try."));
    EXPECT_EQ(rig.model.finishSet(), RoadPlay::FinishSet::Again);

    // Drive again: the summary goes as soon as the new run leaves the finish.
    rig.model.restartRoad();
    settle();
    EXPECT_FALSE(rig.model.showSummary());
    EXPECT_EQ(rig.model.shownStars(), 0);
}

TEST(RoadGameViewModelTest, ARoadWithOneStarRevealsOne)
{
    RoadScreenRig rig(roadLevel({"tante", "tante", "tante"}));
    ASSERT_NO_FATAL_FAILURE(driveThrough(rig, {false, false, false}));
    ASSERT_EQ(rig.phase(), RoadPhase::finished);
    ASSERT_EQ(rig.game().stars(), 1);
    // This is 2.79 after the finish, later than the 2.51 at which a third star would show. Still
    // seeing one star means that the reveal stops at the stars earned and is not merely slow.
    rig.advance(1.6 + 0.35 + 0.28 * 3);
    EXPECT_EQ(rig.model.shownStars(), 1);
    // The line names each skipped gate in order, so a word skipped three times stands there three
    // times.
    EXPECT_EQ(rig.model.savedForLater(), QStringLiteral("Saved for later: tante, tante, tante"));
}

TEST(RoadGameViewModelTest, LeavingDuringTheRevealStopsIt)
{
    RoadScreenRig leaving(roadLevel({"tante"}));
    ASSERT_NO_FATAL_FAILURE(driveThrough(leaving, {true}));
    // The summary is due at 1.6 and the screen leaves at 1.0. The 5.0 that follow go well past
    // every step of the reveal, so one left running would show itself.
    leaving.advance(1.0);
    leaving.model.disappear();
    leaving.advance(5.0);
    EXPECT_FALSE(leaving.model.showSummary());
}

TEST(RoadGameViewModelTest, AReviewRoadWritesEveryGatesReviewState)
{
    RoadScreenRig rig(review({"tante", "tante"}));
    LearningStore &learning = *rig.words.learning;
    // Watches from before the first gate, so the saves of the skipped gate and of the passed one
    // are both counted.
    QSignalSpy saved(&learning, &LearningStore::wordsChanged);
    ASSERT_NO_FATAL_FAILURE(driveThrough(rig, {false, true}));
    const auto state = learning.wordState("tante");
    ASSERT_TRUE(state.has_value()) << "a word without a state is introduced first";
    // At least two and not exactly two, because introducing the word can save once more on top of
    // the save after each gate.
    EXPECT_GE(saved.count(), 2) << "after every gate, whatever its outcome";
    EXPECT_FALSE(learning.days().empty()) << "the day is marked";
}

TEST(RoadGameViewModelTest, OtherRoadsWriteNoReviewState)
{
    RoadScreenRig topic(roadLevel({"tante"}));
    // The gate is answered right, just as a review road's would be. Only the road's kind differs,
    // and it alone decides whether a state is written.
    ASSERT_NO_FATAL_FAILURE(driveThrough(topic, {true}));
    EXPECT_FALSE(topic.words.learning->wordState("tante").has_value());
}

TEST(RoadGameViewModelTest, KeepGoingWithNothingDueDrivesTheSameRoadAgain)
{
    RoadScreenRig rig(review({"tante"}));
    ASSERT_NO_FATAL_FAILURE(driveThrough(rig, {true}));
    ASSERT_EQ(rig.phase(), RoadPhase::finished);
    // With no due words there is no next road to build, so the finish offers Again and keepGoing()
    // falls back to the road just driven.
    EXPECT_FALSE(rig.model.nextLevel().has_value());
    EXPECT_EQ(rig.model.finishSet(), RoadPlay::FinishSet::Again);
    // The address is kept to show that the rerun happens inside the same session. The count of
    // sessions made must stay at 1 too.
    RoadSession *before = &rig.session();
    rig.model.keepGoing();
    settle();
    EXPECT_EQ(&rig.session(), before);
    EXPECT_EQ(rig.sessionsMade, 1);
    EXPECT_EQ(rig.phase(), RoadPhase::driving);
}

TEST(RoadGameViewModelTest, ALessonsRoadOffersOnlyContinueWhichHandsOverTheStars)
{
    std::vector<int> handed;
    // Handing in a callback is what makes this a lesson's road: the finish then offers Continue in
    // place of Again.
    RoadScreenRig rig(roadLevel({"tante", "tante"}), [&](int stars) { handed.push_back(stars); });
    ASSERT_NO_FATAL_FAILURE(driveThrough(rig, {true, false}));
    ASSERT_EQ(rig.phase(), RoadPhase::finished);
    EXPECT_EQ(rig.model.finishSet(), RoadPlay::FinishSet::Continue);
    rig.model.continueLesson();
    // One pass and one skip on two gates give 2 stars. Comparing the whole vector also proves that
    // the callback ran exactly once, and only after continueLesson().
    EXPECT_EQ(handed, std::vector<int>{2});
}

TEST(RoadGameViewModelTest, TheDecisionRetriesWithFreshNotesOrMovesOnForAHeart)
{
    RoadScreenRig rig(roadLevel({"tante", "nass"}));
    rig.words.speech.setAutoListen(false);
    rig.appearAtFirstGate();
    ASSERT_EQ(rig.phase(), RoadPhase::armed);
    // Two held takes of the room: two notes, then the decision.
    for (int note = 0; note < 2; ++note) {
        // The first 0.1 of sound comes in before the press, and the 0.6 that follow are recorded
        // while the button is held. The release ends the take, and the work and time after it let
        // the note be given and the gate get ready for the next hold.
        rig.road.record(0.1);
        rig.model.holdBegan();
        rig.road.record(0.6);
        rig.model.holdEnded();
        rig.road.finishWork();
        rig.advance(1.6);
        rig.road.finishWork();
    }
    ASSERT_EQ(rig.phase(), RoadPhase::decide);
    EXPECT_TRUE(rig.model.showsNote());
    EXPECT_EQ(rig.model.promptText(), QStringLiteral("Not yet."));
    EXPECT_EQ(rig.model.moveOnText(), QStringLiteral("Move on (1 heart)"));
    EXPECT_TRUE(rig.model.canHearAgain());

    rig.model.retryGate();
    // Retrying sets the notes back to 0, so the learner gets the full two again before the next
    // decision. The gate also starts over from its announcement.
    EXPECT_EQ(rig.session().noteCount(), 0);
    EXPECT_EQ(rig.phase(), RoadPhase::announcing);
    // Hearing the take again may or may not be possible in other phases. What is ruled out is the
    // decision's offer of it once the decision has been left.
    EXPECT_FALSE(rig.model.canHearAgain() && rig.model.phase() == RoadGame::Phase::Decide);

    // Moving on works during the announcement too, not only at the decision. The 0.6 is the same
    // pause after a skip that driveThrough() waits for.
    rig.model.moveOn();
    rig.advance(0.6);
    EXPECT_EQ(rig.game().hearts(), 2);
    EXPECT_TRUE(rig.road.wordList.hasText(QStringLiteral("tante"))) << "a skipped word is saved for later";
}

TEST(RoadGameViewModelTest, TheSaveButtonTogglesTheWordInAnyLetterCase)
{
    RoadScreenRig rig(roadLevel({"tante"}));
    rig.model.appear();
    settle();
    EXPECT_FALSE(rig.model.saved());
    // The gate's word is "tante" and the list now holds "Tante" from another source. The button
    // must count it as saved, and the toggle must remove that entry, although the case differs.
    rig.road.wordList.add("Tante", std::string("mine"));
    EXPECT_TRUE(rig.model.saved());
    rig.model.toggleSaved();
    EXPECT_FALSE(rig.road.wordList.hasText(QStringLiteral("tante")));
    rig.model.toggleSaved();
    ASSERT_EQ(rig.road.wordList.words().size(), 1u);
    // The second toggle makes a new entry with the road as its source. The removed one, with its
    // source "mine", is not brought back.
    EXPECT_EQ(rig.road.wordList.words().front().source, std::optional<std::string>("road"));
}

TEST(RoadGameViewModelTest, ARoadBegunBeforeTheVocabularyArrivedShowsTheWordsCardOnceItDoes)
{
    RoadScreenRig rig(roadLevel({"tante", "nass"}), {}, /*vocabularyLater=*/true);
    rig.words.speech.setAutoListen(false);
    rig.appearAtFirstGate();
    rig.sayTanteRight();
    ASSERT_EQ(rig.phase(), RoadPhase::passed);
    // The gate is passed, yet there is no word data to fill the card, so the strip stays hidden.
    EXPECT_FALSE(rig.model.showsStrip());

    // The vocabulary arrives with the gate already passed. The strip has to appear from this
    // alone, with no change of phase to prompt it.
    rig.loadVocabulary();
    EXPECT_TRUE(rig.model.showsStrip());
    EXPECT_FALSE(rig.model.card().translation.isEmpty());
    EXPECT_EQ(rig.model.card().article, "die");
}

TEST(RoadHoldPressTest, EveryTouchGivesExactlyOnePressAndOneRelease)
{
    RoadHoldPress press;
    QSignalSpy pressed(&press, &RoadHoldPress::pressed);
    QSignalSpy released(&press, &RoadHoldPress::released);
    // Only a change of state may signal. The run true, true, true, false, false, true, false gives
    // a press at the 1st and 6th entries and a release at the 4th and 7th: two of each, ending
    // released.
    for (bool state : {true, true, true, false, false, true, false})
        press.setPressing(state);
    EXPECT_EQ(pressed.count(), 2);
    EXPECT_EQ(released.count(), 2);
    EXPECT_FALSE(press.pressing());
}
