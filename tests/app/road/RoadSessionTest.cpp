// The road session in virtual time: the start and its waits, the gate cycle, hold-to-talk, hear
// again, skip, pause and resume, the window's states and the exact log lines they write.
#include <gtest/gtest.h>

#include <tuple>
#include <type_traits>

#include <QSignalSpy>

#include "app/foundation/time/AppTime.h"
#include "app/road/session/RoadWindowState.h"
#include "tests/app/road/RoadSessionRig.h"
#include "tests/support/FakeAudioDevices.h"

using namespace quendal;
using namespace quendal::testing;
using PhonemeScoring::Verdict;

namespace {
// The line reads 0 ms because virtual time does not move between the noticed end of the reference
// and the arming.
const QString kReferenceArmed = QStringLiteral("road: armed 0 ms after the reference");
} // namespace

// An assessable road may not start before its check is loaded. The test goes through the wait, a
// pause during it, the real start, and a further begin that must not start the microphone twice.
TEST(RoadSessionTest, BeginWaitsForTheCheckOnAnAssessableRoadAndStartsOnceItIsReady)
{
    RoadSessionRig rig(roadLevel({"tante", "nass"}));
    rig.speech.loadedModel.reset();
    rig.session->begin();
    EXPECT_EQ(rig.phase(), RoadPhase::waiting);
    EXPECT_FALSE(rig.session->started());
    EXPECT_FALSE(rig.session->flowRunning());

    rig.session->pause(); // while waiting: audio off, the next begin goes through the wait again
    EXPECT_EQ(rig.phase(), RoadPhase::waiting);
    EXPECT_FALSE(rig.session->started());

    rig.speech.load();
    rig.session->begin();
    // The start is completed by queued work. Without settling first, the phase, the recorder and
    // the log would be read too early.
    settle();
    EXPECT_TRUE(rig.session->started());
    EXPECT_EQ(rig.phase(), RoadPhase::driving);
    EXPECT_TRUE(rig.recorderRecording());
    // The whole log is compared, so this also shows that the wait and the pause during it wrote no
    // line.
    EXPECT_EQ(rig.roadLines(), QStringList{QStringLiteral("road: start level-A1 in lake (2 gates, assess, tempo 1.0×)")});

    const int starts = rig.mic->startCalls;
    rig.session->begin();
    settle();
    EXPECT_EQ(rig.mic->startCalls, starts) << "a second begin changes nothing";
}

// The missing package is no reason to wait here, because a listen-only road asks for no
// assessment. The log says "listen" in place of "assess".
TEST(RoadSessionTest, AListenOnlyRoadStartsWithoutAPackage)
{
    RoadSessionRig rig(roadLevel({"tante"}, RoadKind::Topic{"s"}, {}, false), false);
    // Set before the start, since the start line reports the tempo.
    rig.session->setPlaybackRate(0.75f);
    rig.session->begin();
    settle();
    EXPECT_EQ(rig.phase(), RoadPhase::driving);
    EXPECT_EQ(rig.roadLines(), QStringList{QStringLiteral("road: start level-A1 in lake (1 gates, listen, tempo 0.75×)")});
}

// Three answers to the same question: refused earlier, refused when asked, and granted when asked.
// Both refusals must leave the game idle, and the granted one lets the road drive.
TEST(RoadSessionTest, TheMicrophonePermissionDecidesBeforeTheRecorderOrTheGameIsTouched)
{
    {
        RoadSessionRig rig(roadLevel({"tante"}));
        rig.mic->permission = RecordPermission::denied;
        rig.session->begin();
        settle();
        EXPECT_TRUE(rig.session->micDenied());
        EXPECT_EQ(rig.phase(), RoadPhase::idle);
        // With a refusal already on record the microphone is not even tried.
        EXPECT_EQ(rig.mic->startCalls, 0);
        EXPECT_TRUE(rig.session->started()) << "only a pause clears the way for another begin";
    }
    {
        RoadSessionRig rig(roadLevel({"tante"}));
        rig.mic->permission = RecordPermission::undetermined;
        // The answer is set in advance, so the request is answered within the settle below and
        // does not stay open.
        rig.mic->permissionAnswer = false;
        rig.session->begin();
        settle();
        EXPECT_EQ(rig.mic->permissionRequests, 1);
        EXPECT_TRUE(rig.session->micDenied());
        EXPECT_EQ(rig.phase(), RoadPhase::idle);
    }
    {
        RoadSessionRig rig(roadLevel({"tante"}));
        rig.mic->permission = RecordPermission::undetermined;
        rig.mic->permissionAnswer = true;
        rig.session->begin();
        settle();
        EXPECT_FALSE(rig.session->micDenied());
        EXPECT_EQ(rig.phase(), RoadPhase::driving);
    }
}

// A recorder that fails to start must not keep the learner from the road. The failure is logged
// and the car drives all the same.
TEST(RoadSessionTest, ARecorderThatWillNotStartIsLoggedAndTheRoadGoesOn)
{
    RoadSessionRig rig(roadLevel({"tante"}));
    rig.mic->startError = AudioInputError(QStringLiteral("engine"), 7);
    rig.session->begin();
    settle();
    EXPECT_EQ(rig.phase(), RoadPhase::driving);
    const QStringList lines = rig.roadLines();
    ASSERT_FALSE(lines.isEmpty());
    // Only the start of the line is compared, because its rest carries the details of the error.
    EXPECT_TRUE(lines.first().startsWith(QLatin1String("road: recorder did not start (failed"))) << lines.first().toStdString();
}

TEST(RoadSessionTest, TheCarDrivesForTheDriveDurationThenTheReferencePlaysAndTheGateArms)
{
    RoadSessionRig rig(roadLevel({"tante", "tante"}));
    rig.session->begin();
    settle();
    // The drive lasts 1.15 s: still driving after 1.14 s, at the gate 0.01 s later.
    rig.advance(1.14);
    EXPECT_EQ(rig.phase(), RoadPhase::driving);
    EXPECT_FLOAT_EQ(rig.session->sounds().ambienceLevel(), 1.0f) << "full ambience while driving";
    rig.advance(0.01);
    EXPECT_EQ(rig.phase(), RoadPhase::announcing);
    EXPECT_FLOAT_EQ(rig.session->sounds().ambienceLevel(), 0.0f) << "silent for the announcement";
    EXPECT_TRUE(rig.library.isPlaying()) << "the recorded clip plays";
    EXPECT_FALSE(rig.library.managesSession()) << "the recorder owns the audio session";

    // Time alone does not arm the gate while the clip still plays. The announcement ends when the
    // playing flag is cleared.
    rig.advance(0.3);
    EXPECT_EQ(rig.phase(), RoadPhase::announcing) << "still waiting for the reference";
    rig.library.setIsPlaying(false);
    rig.advance(0.015);
    EXPECT_EQ(rig.phase(), RoadPhase::listening) << "hands-free: listening at once";
    // The cached sound is the sign that the turn cue was used. A gate that waits for the button
    // leaves it out of the cache.
    EXPECT_TRUE(rig.session->sounds().isCached(GameSoundEffect::of(GameSoundEffect::Kind::turn)));

    // Chunks reach the session once the gate listens: the meter moves.
    EXPECT_EQ(rig.session->micLevel(), 0);
    rig.record(0.3);
    EXPECT_GT(rig.session->micLevel(), 0);
    EXPECT_EQ(rig.roadLines().last(), kReferenceArmed);
}

// With the app's own loop of the road's zone: the output carries it at full level while the
// car drives, silence while a gate is announced and listens, and most of it after a skip.
TEST(RoadSessionTest, TheZoneLoopPlaysWhileDrivingAndDucksAtTheGate)
{
    RoadSessionRig rig(roadLevel({"tante", "tante"}));
    GameSounds &sounds = rig.session->sounds();
    sounds.setEnabled(false); // effects off: the output carries the ambience alone
    sounds.setAmbienceEnabled(true);
    const GameSounds::Samples loop = GameSounds::loadBuffer(QStringLiteral("amb-lake"), GameSounds::kAmbienceRate);
    // The loop is checked before it is dereferenced; its own loudness is the measure for all the
    // levels below.
    ASSERT_TRUE(loop);
    double energy = 0;
    for (float v : *loop)
        energy += double(v) * v;
    const double loopRms = std::sqrt(energy / double(loop->size()));
    // The output's level over one turn of the loop (the output plays at twice its rate), as a
    // share of the loop at full ambience.
    const auto heard = [&] {
        // The output runs at twice the loop's rate, so a loop of n samples needs 2n output samples
        // for one full turn. Measuring a full turn keeps loud and quiet places of the loop from
        // shifting the result.
        const std::vector<float> out = rig.output->pull(int(loop->size()) * 2);
        double e = 0;
        for (float v : out)
            e += double(v) * v;
        // Dividing by the loop's loudness and the two fixed gains leaves only the ambience level,
        // so 1.0 means full ambience. An empty pull gives 0, which the check while driving would
        // refuse.
        return out.empty() ? 0.0 : std::sqrt(e / double(out.size())) / (loopRms * GameSounds::kAmbienceScale * SoundMixer::kMainVolume);
    };

    rig.session->begin();
    settle();
    EXPECT_EQ(sounds.currentLoop(), "amb-lake");
    rig.advance(0.4);
    const double driving = heard();
    EXPECT_NEAR(driving, 1.0, 0.15) << "driving (the doubled rate smooths the loop a little)";
    // The rest of the 1.15 s drive plus 0.25 s at the gate, which gives the ambience time to fall
    // silent before it is measured.
    rig.advance(RoadGame::driveDuration - 0.4 + 0.25);
    EXPECT_EQ(rig.phase(), RoadPhase::announcing);
    EXPECT_LT(heard(), 1e-6) << "announcing";
    rig.library.setIsPlaying(false);
    rig.advance(0.2);
    EXPECT_EQ(rig.phase(), RoadPhase::listening);
    EXPECT_LT(heard(), 1e-6) << "listening";

    rig.session->skip();
    // Long enough for the level to rise again, yet shorter than the 0.6 s after which the skipped
    // gate drives on at full ambience.
    rig.advance(0.4);
    // Compared with the level measured while driving and not with 1.0, so the slight loss from the
    // doubled rate cancels out and a tolerance of 0.01 is enough.
    EXPECT_NEAR(heard() / driving, 0.8, 0.01) << "skipped";
    // The loop was only turned down at the gate, not stopped.
    EXPECT_TRUE(sounds.isPlaying(*sounds.activeAmbience()));
}

// The playing flag is not cleared in this test, so the gate can arm only through the limit on the
// wait. It still announces after 5.9 s and listens after 6.02 s.
TEST(RoadSessionTest, AReferenceThatNeverEndsIsWaitedForSixSeconds)
{
    RoadSessionRig rig(roadLevel({"tante"}));
    rig.session->begin();
    settle();
    rig.advance(RoadGame::driveDuration);
    rig.advance(5.9);
    EXPECT_EQ(rig.phase(), RoadPhase::announcing);
    rig.advance(0.12);
    EXPECT_EQ(rig.phase(), RoadPhase::listening);
}

// A recall gate asks for the word from memory, so nothing is played and the gate arms after a
// fixed 0.9 s. Hearing the word gives the answer away, which turns the gate into an ordinary one
// for repeating.
TEST(RoadSessionTest, ARecallGateArmsAfterNineTenthsWithoutAReferenceAndLogsTheExpectedAnswer)
{
    RoadSessionRig rig(roadLevel({"tante"}, RoadKind::Topic{"t"}, {RoadGateMode::recall}));
    RoadGateCard card;
    // The article comes from the card and not from the level's word, which is how the log line
    // gets its "die tante".
    card.article = Article::die;
    rig.game().setCards({card});
    rig.session->setAutoListen(false);
    rig.session->begin();
    settle();
    rig.advance(RoadGame::driveDuration);
    EXPECT_EQ(rig.phase(), RoadPhase::announcing);
    EXPECT_FALSE(rig.library.isPlaying());
    // Pins the 0.9 s from both sides, at 0.89 s and 0.01 s later.
    rig.advance(0.89);
    EXPECT_EQ(rig.phase(), RoadPhase::announcing);
    rig.advance(0.01);
    EXPECT_EQ(rig.phase(), RoadPhase::armed) << "hands-free off: waits for the button";
    EXPECT_FALSE(rig.session->sounds().isCached(GameSoundEffect::of(GameSoundEffect::Kind::turn)));
    EXPECT_EQ(rig.roadLines().last(), QStringLiteral("road: armed for recall 'die tante'"));

    // Hearing it again reveals the gate: announced again as a repeat-after gate with its reference.
    rig.session->hearAgain();
    EXPECT_TRUE(rig.game().revealed());
    EXPECT_EQ(rig.game().currentMode(), RoadGateMode::repeatAfter);
    EXPECT_EQ(rig.phase(), RoadPhase::announcing);
    EXPECT_TRUE(rig.library.isPlaying());
}

// Hearing again has a meaning only at a gate. Before the start and during the drive it must change
// neither the phase nor the arrival.
TEST(RoadSessionTest, HearAgainDoesNothingAwayFromAGate)
{
    RoadSessionRig rig(roadLevel({"tante"}));
    rig.session->hearAgain();
    EXPECT_EQ(rig.phase(), RoadPhase::idle);
    rig.session->begin();
    settle();
    rig.session->hearAgain();
    EXPECT_EQ(rig.phase(), RoadPhase::driving);
    rig.advance(RoadGame::driveDuration);
    EXPECT_EQ(rig.phase(), RoadPhase::announcing) << "the drive was not disturbed";
}

// The length that counts includes the 0.2 s before the press, cut off at the start of the
// recording. Takes of 0.3 s are dropped without a log line and one of 0.4 s is judged, so the
// limit lies between the two.
TEST(RoadSessionTest, HoldToTalkTakesTheSpanFromAFifthBeforeThePressAndDropsShortHolds)
{
    RoadSessionRig rig(roadLevel({"tante"}));
    rig.session->setAutoListen(false);
    rig.driveToFirstGate();
    ASSERT_EQ(rig.phase(), RoadPhase::armed);
    // Each judged take of this test writes a line with its quality, while a dropped one writes
    // none, so counting these lines counts the judged takes.
    const auto takes = [&] { return rig.roadLines().filter(QStringLiteral(" quality ")).size(); };

    rig.record(0.1);
    rig.session->holdBegan();
    EXPECT_EQ(rig.phase(), RoadPhase::listening);
    EXPECT_EQ(rig.session->turn().state(), SpeakingTurn::State::listening) << "the turn holds the take";
    // A second press during a hold must not move the start of the take or open another one.
    rig.session->holdBegan();
    rig.record(0.2);
    rig.session->holdEnded(); // pressed 0.1 s in, the take starts at 0: 0.3 s
    EXPECT_EQ(rig.phase(), RoadPhase::armed);
    EXPECT_EQ(takes(), 0);

    rig.record(0.2); // recorder at 0.5 s
    // Pressed at 0.5 s and released at 0.6 s, the take would run from 0.3 to 0.6 s, which is again
    // too short.
    rig.session->holdBegan();
    rig.record(0.1);
    rig.session->holdEnded(); // a press of 0.1 s: 0.3 s with the lead
    EXPECT_EQ(takes(), 0);
    // Pressed at 0.6 s, so the lead reaches back to 0.4 s, into the hold that was just dropped.
    // Dropping a take does not use up its audio.
    rig.session->holdBegan();
    rig.record(0.2);
    rig.session->holdEnded(); // a press of 0.2 s
    // The span 0.4 … 0.8 s is judged: the steady hum of the fake microphone holds no speech.
    ASSERT_EQ(takes(), 1);
    EXPECT_TRUE(rig.roadLines().last().startsWith(QStringLiteral("road: 'tante' quality noSpeech (0.40 s, level -40 dBFS)")))
        << rig.roadLines().last().toStdString();
    EXPECT_EQ(rig.phase(), RoadPhase::note);
    EXPECT_FALSE(rig.session->holding());
}

// A press counts only at an armed gate with the recorder running. The test takes away one
// condition at a time, and also shows that changing the listening mode switches a waiting gate at
// once.
TEST(RoadSessionTest, APressWhileListeningHandsFreeOrWithoutRecordingDoesNothing)
{
    RoadSessionRig rig(roadLevel({"tante"}));
    rig.driveToFirstGate();
    ASSERT_EQ(rig.phase(), RoadPhase::listening);
    rig.session->holdBegan();
    EXPECT_FALSE(rig.session->holding());

    rig.session->setAutoListen(false);
    EXPECT_EQ(rig.phase(), RoadPhase::armed);
    rig.session->setAutoListen(true);
    EXPECT_EQ(rig.phase(), RoadPhase::listening) << "re-armed with listening";
    rig.session->setAutoListen(false);
    // The gate is armed by now, so only the stopped recorder can be the reason why the press below
    // is ignored.
    rig.recorder().stop(false);
    rig.session->holdBegan();
    EXPECT_FALSE(rig.session->holding());
}

// Four skips against three hearts. Each skip must open its gate, even the last one with no heart
// left to lose, and each word is saved just once although it comes up twice.
TEST(RoadSessionTest, ASkipWithNoHeartsLeftStillOpensTheGateSavesTheWordAndDrivesOn)
{
    RoadSessionRig rig(roadLevel({"tante", "nass", "tante", "nass"}));
    // Added with a capital letter before the road starts, so that saving "nass" later has to
    // recognise it.
    rig.wordList.add("Nass", std::string("own"));
    std::vector<std::tuple<QString, bool, bool>> results;
    rig.session->setOnGateResult([&](const QString &w, bool correct, bool ok) { results.emplace_back(w, correct, ok); });
    rig.driveToFirstGate();
    // The position of the next render request to answer. There is no recording of "nass", so its
    // voice has to be rendered, while "tante" plays its clip.
    std::size_t answered = 0;
    for (int gate = 0; gate < 4; ++gate) {
        rig.session->skip();
        EXPECT_EQ(rig.phase(), RoadPhase::passed);
        EXPECT_FLOAT_EQ(rig.session->sounds().ambienceLevel(), 0.8f);
        // A skipped gate stays for 0.6 s, shorter than the 0.95 s of an opened one.
        rig.advance(0.59);
        EXPECT_EQ(rig.phase(), RoadPhase::passed);
        rig.advance(0.01);
        EXPECT_EQ(rig.phase(), RoadPhase::driving) << gate;
        EXPECT_FLOAT_EQ(rig.session->sounds().ambienceLevel(), 1.0f) << "driving on";
        // Answers a new request while the car still drives, so the rendered reference is ready
        // when the gate is reached.
        if (rig.renders.calls.size() > answered)
            rig.renders.answer(answered++, std::vector<float>(800, 0.1f));
        rig.advance(RoadGame::driveDuration);
        // There is no fifth gate: the last drive ends the road, so no reference has to be ended
        // and no gate listens.
        if (gate == 3) {
            EXPECT_EQ(rig.phase(), RoadPhase::finished);
            break;
        }
        rig.library.setIsPlaying(false);
        rig.advance(0.015);
        EXPECT_EQ(rig.phase(), RoadPhase::listening) << gate;
    }
    EXPECT_EQ(rig.game().hearts(), 0);
    EXPECT_EQ(results.size(), 4u);
    EXPECT_EQ(std::get<1>(results.front()), false);
    const QStringList skips = rig.roadLines().filter(QStringLiteral("road: skip "));
    // The hearts go 2, 1, 0 and stay at 0 for the fourth skip; the count does not turn negative.
    EXPECT_EQ(skips, (QStringList{"road: skip 'tante' hearts left 2", "road: skip 'nass' hearts left 1",
                                  "road: skip 'tante' hearts left 0", "road: skip 'nass' hearts left 0"}));
    ASSERT_EQ(rig.wordList.words().size(), 2u) << "Nass was there already, case ignored";
    EXPECT_EQ(rig.wordList.words().front().text, "tante");
    EXPECT_EQ(rig.wordList.words().front().source, std::optional<std::string>("road"));
}

// On a road of the learner's own words the log sets them in « » and not in straight quotes, which
// marks them as the learner's text. The skip, the pronunciation lookup and the recall line must
// all keep to that.
TEST(RoadSessionTest, LearnerTypedWordsAreLearnerTextInTheLog)
{
    RoadSessionRig rig(roadLevel({"tante", "Ölkanne"}, RoadKind::Mine{}, {RoadGateMode::repeatAfter, RoadGateMode::recall}));
    rig.session->setIpaLookup([](const QString &) { return std::optional<QString>(QStringLiteral("ˈœlkanə")); });
    rig.driveToFirstGate();
    rig.session->skip();
    rig.advance(0.6); // the drive to Ölkanne starts its render
    // The drive of 1.15 s and the 0.9 s after which a recall gate arms.
    rig.advance(RoadGame::driveDuration + 0.9);
    const QStringList lines = rig.roadLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("road: skip «tante» hearts left 2"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("voice: IPA for «Ölkanne»")));
    EXPECT_TRUE(lines.contains(QStringLiteral("road: armed for recall «Ölkanne»")));
    // Looks for a straight quote anywhere in the road's log, so it also catches lines that are not
    // named above.
    EXPECT_FALSE(lines.join('\n').contains(QLatin1Char('\'')));
}

// Four pauses in four phases, each with its own way back: the drive goes on, a listening gate is
// announced again, an opened gate drives on, and the decision returns without starting the
// recorder.
TEST(RoadSessionTest, APausedRoadGoesOnByThePhaseItWasPausedIn)
{
    {   // while driving: the car goes on from where it stood, then the gate
        RoadSessionRig rig(roadLevel({"tante", "nass"}));
        rig.session->begin();
        settle();
        rig.advance(0.5);
        rig.session->pause();
        EXPECT_EQ(rig.phase(), RoadPhase::paused);
        EXPECT_FALSE(rig.session->flowRunning());
        EXPECT_FALSE(rig.recorderRecording());
        EXPECT_EQ(rig.session->micLevel(), 0);
        // Far longer than the rest of the drive, so a timer left running by the pause would show
        // as a change of phase.
        rig.advance(5);
        EXPECT_EQ(rig.phase(), RoadPhase::paused);
        // A second pause must not write another line or replace the remembered phase. The log
        // check at the end of this block would show either.
        rig.session->pause();
        rig.session->resume();
        EXPECT_EQ(rig.phase(), RoadPhase::driving);
        EXPECT_TRUE(rig.recorderRecording());
        // Asks the game for the length of the resumed drive and does not use the full constant,
        // because the car starts part of the way along.
        rig.advance(rig.game().currentDriveDuration());
        EXPECT_EQ(rig.phase(), RoadPhase::announcing);
        // Leaves out the first line, which reports the start.
        EXPECT_EQ(rig.roadLines().mid(1), (QStringList{"road: paused at gate 1 (driving)", "road: resume at gate 1 (driving)"}));
    }
    {   // at the gate: announced and armed afresh
        RoadSessionRig rig(roadLevel({"tante"}));
        rig.driveToFirstGate();
        rig.session->pause();
        rig.session->resume();
        EXPECT_EQ(rig.phase(), RoadPhase::announcing);
        EXPECT_TRUE(rig.library.isPlaying());
        EXPECT_TRUE(rig.roadLines().contains("road: paused at gate 1 (listening)"));
    }
    {   // open gate: drives on
        RoadSessionRig rig(roadLevel({"tante", "tante"}));
        rig.driveToFirstGate();
        rig.session->skip();
        rig.session->pause();
        rig.session->resume();
        EXPECT_EQ(rig.phase(), RoadPhase::driving);
        // The target is position 1, the second gate, so the skipped one is not approached again.
        EXPECT_EQ(rig.game().driveTo(), 1.0);
    }
    {   // the decision: shown again with the microphone off
        RoadSessionRig rig(roadLevel({"tante"}));
        rig.driveToFirstGate();
        // Puts the game straight into the decision, which otherwise takes two failed takes to
        // reach.
        rig.game().decide();
        rig.session->pause();
        rig.session->resume();
        EXPECT_EQ(rig.phase(), RoadPhase::decide);
        EXPECT_FALSE(rig.recorderRecording());
    }
}

// Calls that come before the start or after the finish must leave the phase alone. The level has
// no words, so the same rig also shows that an empty road reaches its finish.
TEST(RoadSessionTest, PauseAndResumeAtTheWrongTimeDoNothingAndStopAudioIsHarmless)
{
    RoadSessionRig rig(roadLevel({}));
    rig.session->stopAudio(false);
    EXPECT_FALSE(rig.session->flowRunning());
    EXPECT_EQ(rig.session->micLevel(), 0);
    rig.session->resume();
    EXPECT_EQ(rig.phase(), RoadPhase::idle);

    // A road without words drives once and finishes on arrival, without a gate.
    QSignalSpy finished(rig.session.get(), &RoadSession::roadFinished);
    rig.session->begin();
    settle();
    rig.advance(RoadGame::driveDuration);
    EXPECT_EQ(rig.phase(), RoadPhase::finished);
    EXPECT_EQ(finished.count(), 1);
    rig.session->pause();
    EXPECT_EQ(rig.phase(), RoadPhase::finished);
    EXPECT_EQ(rig.roadLines().filter("paused").size(), 0);
}

// On a desktop the learner may click into another window and still speak, so losing the focus
// keeps the road running. Minimising or hiding the window pauses it.
TEST(RoadSessionTest, ALostFocusAloneDoesNotPauseHidingOrMinimisingDoes)
{
    RoadSessionRig rig(roadLevel({"tante"}));
    rig.driveToFirstGate();
    rig.session->windowStateChanged(RoadSessionRules::WindowState::focusLost);
    EXPECT_EQ(rig.phase(), RoadPhase::listening);
    EXPECT_TRUE(rig.recorderRecording());
    rig.session->windowStateChanged(RoadSessionRules::WindowState::minimised);
    EXPECT_EQ(rig.phase(), RoadPhase::paused);
    // The road has to run again first; otherwise the hidden window would find it paused already
    // and the check below would prove nothing.
    rig.session->resume();
    rig.session->windowStateChanged(RoadSessionRules::WindowState::hidden);
    EXPECT_EQ(rig.phase(), RoadPhase::paused);
}

// The recorder runs through the whole road, so three gates must share one start of the microphone
// while each of them writes its own line when it arms.
TEST(RoadSessionTest, TheRecorderStartsOncePerRoadNotPerGate)
{
    RoadSessionRig rig(roadLevel({"tante", "tante", "tante"}));
    rig.driveToFirstGate();
    for (int i = 0; i < 2; ++i) {
        rig.session->skip();
        // The 0.6 s of a skipped gate and the 1.15 s of the drive end exactly at the next gate.
        rig.advance(0.6 + RoadGame::driveDuration);
        rig.library.setIsPlaying(false);
        rig.advance(0.015);
        EXPECT_EQ(rig.phase(), RoadPhase::listening);
    }
    EXPECT_EQ(rig.mic->startCalls, 1);
    EXPECT_EQ(rig.roadLines().filter(kReferenceArmed).size(), 3);
}

TEST(RoadSessionTest, TheWindowsStatesMapSoThatOnlyALostFocusReadsAsInactive)
{
    using State = RoadSessionRules::WindowState;
    // The state is worked out from two values together: what the application reports and how its
    // window is shown.
    struct Row {
        Qt::ApplicationState application;
        QWindow::Visibility window;
        State state;
    };
    // The rows with mixed values fix the order of precedence. A minimised window counts as
    // minimised although the application is merely inactive, and a hidden or suspended application
    // outweighs a window that is still shown.
    const Row rows[] = {
        {Qt::ApplicationActive, QWindow::Windowed, State::active},
        {Qt::ApplicationInactive, QWindow::Windowed, State::focusLost},
        {Qt::ApplicationInactive, QWindow::FullScreen, State::focusLost},
        {Qt::ApplicationInactive, QWindow::Minimized, State::minimised},
        {Qt::ApplicationActive, QWindow::Hidden, State::hidden},
        {Qt::ApplicationHidden, QWindow::Windowed, State::hidden},
        {Qt::ApplicationSuspended, QWindow::Maximized, State::suspended},
    };
    // The two raw values are printed on failure, because the rows have no names of their own.
    for (const Row &r : rows)
        EXPECT_EQ(roadWindowState(r.application, r.window), r.state) << int(r.application) << " " << int(r.window);
}

// The drive's time goes on while the recorder is still starting. If that takes longer than the
// drive, the car must arrive as soon as the recorder is ready and not drive its time again.
TEST(RoadSessionTest, ADriveWhoseRecorderStartTookLongerArrivesAtOnceWhenTheRecorderIsReady)
{
    RoadSessionRig rig(roadLevel({"tante"}));
    rig.session->begin();
    settle();
    rig.advance(0.5);
    rig.session->pause();
    // The resumed drive must start the recorder again, whose question stays open for 2 s.
    rig.mic->permission = RecordPermission::undetermined;
    // With no answer set the request stays open until answerPermission() is called, which lets the
    // test decide how long the start takes.
    rig.mic->permissionAnswer.reset();
    rig.session->resume();
    // About 0.65 s of the 1.15 s drive were left, so after 2 s the car would long have arrived if
    // it did not wait for the recorder.
    rig.advance(2.0);
    EXPECT_EQ(rig.phase(), RoadPhase::driving);
    rig.mic->answerPermission(true);
    settle();
    EXPECT_EQ(rig.phase(), RoadPhase::announcing) << "arrived without a further wait";
}

// A session cannot be made without its clock, scheduler, microphone, sound output, voices or
// settings store.
static_assert(!std::is_default_constructible_v<RoadSession::Services>);

// The addresses are compared, not the values: the session must work with the very devices, voices,
// settings and clock that the app uses, and not with a second set of its own.
TEST(RoadSessionTest, TheAppsServicesTakeTheDevicesOfTheContainer)
{
    TempAppEnvironment env;
    FakeAudioDevices devices;
    devices.catalog = std::make_shared<VoiceCatalog>(env.settings(), std::make_shared<FakeVoiceBackend>());
    const RoadSession::Services services = RoadSession::appServices(devices, env.settings());
    // Exactly one input and one output may be made. The ASSERTs also guard the element accesses
    // that follow.
    ASSERT_EQ(devices.inputs.size(), 1u);
    ASSERT_EQ(devices.outputs.size(), 1u);
    EXPECT_EQ(services.microphone.get(), devices.inputs[0].get());
    EXPECT_EQ(services.soundOutput.get(), devices.outputs[0].get());
    EXPECT_EQ(services.voices.get(), devices.catalog.get());
    EXPECT_EQ(services.settings.get(), &env.settings());
    EXPECT_EQ(services.clock.get(), &AppTime::clock());
    EXPECT_EQ(services.scheduler.get(), &AppTime::scheduler());
    // The interruptions watch the session's own microphone.
    ASSERT_TRUE(services.interruptions);
    EXPECT_FALSE(services.interruptions->interrupted());
    // The signal is sent by the input that was handed out as the microphone. An interruption
    // source that watched another input would stay unchanged here.
    emit devices.inputs[0]->captureLost();
    EXPECT_TRUE(services.interruptions->interrupted());
}
