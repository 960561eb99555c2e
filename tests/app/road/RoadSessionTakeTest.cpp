// The road session's ear and judge in virtual time: the meter, the hands-free detector, the
// assessment of a take and everything that follows it (notes, the decision, the opened and
// blocked gate, the soft pass, the syllable drill), the microphone watchdog, the audio
// session's events and the finish with its stored progress.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/foundation/settings/AppSettings.h"
#include "app/road/session/RoadProgressStore.h"
#include "tests/app/foundation/files/FaultyFileSystem.h"
#include "tests/app/road/RoadSessionRig.h"

using namespace quendal;
using namespace quendal::testing;
using PhonemeScoring::Verdict;

namespace {

// The drill checks index into this list: position 0 is t, 1 is a, 2 is n, 3 is t and 4 is ə. A
// verdict list for the whole word needs one entry for each of these five phones, in this order.
const std::vector<std::string> kTante{"t", "a", "n", "t", "ə"};
constexpr Verdict F = Verdict::fine;
constexpr Verdict X = Verdict::flagged;

// Wraps the one word in a vector because the scripted text assessment answers with a list of
// words. Tests that need only the phones take element 0 and its phones, which is the shape the
// phone passes are scripted with.
std::vector<PronunciationAssessor::WordResult> tante(std::vector<Verdict> verdicts)
{
    return {wordResult("tante", kTante, verdicts)};
}

// The rig at its first gate, listening hands-free or armed for the button.
struct AtGate {
    // The listening mode is set before the drive, so the first gate already arms in the wanted
    // mode. With the default of false the gate ends up armed and waits for holdBegan(); with true
    // it is listening on arrival.
    explicit AtGate(RoadLevel level, bool handsFree = false) : rig(std::move(level))
    {
        rig.session->setAutoListen(handsFree);
        rig.driveToFirstGate();
        rig.finishWork(); // the reference's phones, prefetched at the reference
    }
    // A held take of the spoken word (the press 0.1 s in, the release after the word).
    void holdWord()
    {
        // A hold reaches back 0.2 s before its press, so some audio has to be there first. With
        // 0.1 s recorded, the take starts at the beginning of the recording.
        rig.record(0.1);
        rig.session->holdBegan();
        rig.say(spokenWord(0.3, 0.4));
        rig.session->holdEnded();
        // The assessment is queued work. Draining it here lets a caller check the phase, the log
        // and the kept recordings straight after the take.
        rig.finishWork();
    }
    // A held take of the room alone.
    void holdSilence()
    {
        rig.record(0.1);
        rig.session->holdBegan();
        rig.record(0.6);
        rig.session->holdEnded();
        rig.finishWork();
    }
    // The filter is a case-sensitive substring match, so callers pass a piece of text that is
    // unique to the line they mean. No match gives an empty list.
    QStringList lines(const QString &part) const { return rig.roadLines().filter(part); }

    RoadSessionRig rig;
};

} // namespace

// Feeds a loud block and then the room alone, and reads the meter at three points: loud, partly
// fallen, and zero. The last check compares exactly, because the meter snaps to zero once it is
// low enough instead of creeping towards it.
TEST(RoadSessionTakeTest, TheMeterFollowsTheChunksAndFallsToExactlyZeroInSilence)
{
    RoadSessionRig rig(roadLevel({"tante"}));
    rig.driveToFirstGate();
    ASSERT_EQ(rig.phase(), RoadPhase::listening);
    rig.say(std::vector<float>(1600 * 3, 0.3f)); // about −10 dBFS: the top of the meter
    const double loud = rig.session->micLevel();
    EXPECT_GT(loud, 0.8);
    EXPECT_LT(loud, 1.0);
    rig.hush();
    // After 0.4 s of room the meter must lie strictly between zero and the loud value, which shows
    // that it falls gradually. A meter that jumped to the new level would fail one of the two
    // checks below.
    rig.record(0.4);
    EXPECT_GT(rig.session->micLevel(), 0) << "falling";
    EXPECT_LT(rig.session->micLevel(), loud);
    rig.record(0.6);
    EXPECT_EQ(rig.session->micLevel(), 0.0) << "below 0.02 the meter shows silence";
}

// Follows one good take from the detector to the opened gate. The spoken word ends the take by
// itself, the queued work assesses it, and the recording, the trend, the log line and the wait
// before the next drive are then checked in turn.
TEST(RoadSessionTakeTest, AHandsFreeTakeIsCutFromTheDetectorSavedAssessedRecordedAndOpensTheGate)
{
    AtGate at(roadLevel({"tante", "nass"}), true);
    auto &rig = at.rig;
    ASSERT_EQ(rig.phase(), RoadPhase::listening);
    // Answers are scripted ahead of the take, because the detector ends a hands-free take without
    // a further call from the test. An assessment that finds no scripted answer throws, which
    // would show a note instead of opening the gate.
    rig.texts.answers.push_back(tante({F, F, F, F, F}));
    rig.say(spokenWord(0.5, 1.0));
    EXPECT_TRUE(rig.game().heardSpeech());
    rig.finishWork();

    EXPECT_EQ(rig.texts.lastText, "tante");
    EXPECT_EQ(rig.phase(), RoadPhase::passed);
    // An ASSERT and not an EXPECT, since front() on an empty list below would be undefined
    // behaviour.
    ASSERT_EQ(rig.recordings.recordings().size(), 1u);
    const SavedRecording &kept = rig.recordings.recordings().front();
    EXPECT_EQ(kept.text, "tante");
    EXPECT_EQ(kept.quality, "ok");
    EXPECT_TRUE(QFileInfo::exists(rig.recordings.filePath(kept)));
    // The detector's span: 0.25 s before the tone, 0.3 s after it (the tone is 0.6 s).
    EXPECT_NEAR(kept.duration, 1.15, 0.11);
    // The history holds no earlier attempt at the word, so there is nothing to compare with and
    // the trend is "first". The game must show the same trend that the store computed.
    EXPECT_EQ(rig.progress.trend("tante"), WordProgressStore::Trend::first);
    EXPECT_EQ(rig.game().lastTrend(), WordProgressStore::Trend::first);
    // The arrow appears in the line that reports a verdict, so this picks out the assessment's
    // line from the rest of the road's log.
    const QStringList verdicts = at.lines(QStringLiteral(" -> "));
    ASSERT_EQ(verdicts.size(), 1);
    EXPECT_TRUE(verdicts[0].startsWith(QStringLiteral("road: level-A1 gate 1 'tante' ")));
    // The line lists each phone with its verdict and score, in the order of the word. The duration
    // reads 0.00 s because virtual time stands still while the queued work runs.
    EXPECT_TRUE(verdicts[0].contains(
        QStringLiteral(" s -> open [t:fine(-0.5) a:fine(-0.5) n:fine(-0.5) t:fine(-0.5) ə:fine(-0.5)] in 0.00 s")))
        << verdicts[0].toStdString();

    // The two steps pin the wait from both sides: at 0.94 s the gate is still shown as passed, and
    // 0.01 s later the car drives. The other waits in these tests are pinned in the same way.
    rig.advance(0.94);
    EXPECT_EQ(rig.phase(), RoadPhase::passed);
    rig.advance(0.01);
    EXPECT_EQ(rig.phase(), RoadPhase::driving) << "0.95 s after the opened gate";
}

// Two separate gates. The first listens hands-free and must ignore the sound that comes with its
// arming, yet still catch the word after it. The second is held by the button, and there the
// detector must neither start nor end a take.
TEST(RoadSessionTakeTest, TheDetectorHearsChunksOnlyFromAFifthAfterArmingAndNeverWhileTheButtonIsHeld)
{
    {
        // The arming sound in the first fifth of a second is no voice: the turn's trigger hears
        // only its last chunk, never two loud ones in a row, and the word after it is cut as ever.
        AtGate handsFree(roadLevel({"tante"}), true);
        auto &rig = handsFree.rig;
        ASSERT_EQ(rig.phase(), RoadPhase::listening);
        // At 16 kHz these 3200 samples last 0.2 s, which is two chunks of 0.1 s. They cover just
        // the stretch after arming in which loud chunks are not yet passed on.
        rig.say(std::vector<float>(3200, 0.3f));
        rig.hush();
        rig.record(0.5);
        EXPECT_FALSE(rig.game().heardSpeech()) << "the arming sound started no take";
        rig.texts.answers.push_back(tante({F, F, F, F, F}));
        rig.say(spokenWord(0.3, 1.0));
        EXPECT_TRUE(rig.game().heardSpeech());
        rig.finishWork();
        EXPECT_EQ(rig.phase(), RoadPhase::passed);
    }
    AtGate at(roadLevel({"tante"}));
    auto &rig = at.rig;
    rig.record(0.1);
    rig.session->holdBegan();
    ASSERT_EQ(rig.phase(), RoadPhase::listening);
    // The quiet tail is just 0.1 s long, so the meter has not fallen back to zero when it is read
    // below.
    rig.say(spokenWord(0.3, 0.1));
    EXPECT_GT(rig.session->micLevel(), 0) << "the meter still moves";
    rig.hush();
    // The hands-free gate gives up within 6.3 s of room noise in the test of nothing heard, so 7 s
    // would surely end this take if the detector were running.
    rig.record(7.0); // longer than the detector's time-out
    EXPECT_EQ(rig.phase(), RoadPhase::listening) << "a held take ends only at the release";
    EXPECT_FALSE(rig.game().heardSpeech());
}

// Runs each kind of failed take twice at the same gate. The first note arms the gate again after
// 1.6 s, and the second hands the choice to the learner. None of these takes may leave an attempt
// in the word's history.
TEST(RoadSessionTakeTest, TakesThatCannotBeJudgedShowTheirNoteAndTheSecondNoteLeadsToTheDecision)
{
    // One way for a take to fail. The function gets the whole gate, so a row can change the rig
    // before it speaks. An empty line means that the log is not checked for that row.
    struct Case {
        const char *name;
        std::function<void(AtGate &)> take;
        QString note;
        QString line;
    };
    // The second row scripts no answer, so its assessment throws. That is what tells it from an
    // ordinary held word.
    const std::vector<Case> cases{
        {"bad quality", [](AtGate &at) { at.holdSilence(); },
         QStringLiteral("No speech detected. Please speak clearly into the microphone."),
         QStringLiteral("road: 'tante' quality noSpeech")},
        {"model throws", [](AtGate &at) { at.holdWord(); }, QStringLiteral("The assessment could not run. Try again."),
         QStringLiteral("road: 'tante' assessment failed")},
        {"check not ready",
         [](AtGate &at) {
             // The model is taken away only at the gate, because a road that assesses would
             // otherwise stay in its waiting phase at the start. The second call of this row
             // resets it again, which changes nothing.
             at.rig.speech.loadedModel.reset();
             at.holdWord();
         },
         QStringLiteral("The pronunciation check is not ready yet. Please try again in a moment."), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each row, since the note count, the log and the model must not carry
        // over from the row before.
        AtGate at(roadLevel({"tante"}));
        auto &rig = at.rig;
        c.take(at);
        EXPECT_EQ(rig.phase(), RoadPhase::note);
        EXPECT_EQ(rig.game().noteText(), c.note);
        EXPECT_EQ(rig.session->noteCount(), 1);
        EXPECT_EQ(rig.progress.trend("tante"), std::nullopt) << "no attempt in the history";
        if (!c.line.isEmpty()) {
            EXPECT_EQ(at.lines(c.line).size(), 1);
        }
        // A note stays for 1.6 s: still there after 1.59 s, gone after 0.01 s more.
        rig.advance(1.59);
        EXPECT_EQ(rig.phase(), RoadPhase::note);
        rig.advance(0.01);
        EXPECT_EQ(rig.phase(), RoadPhase::armed) << "armed again for the button, without the reference";
        // The reference is not repeated after a note. The learner has just heard it, and the gate
        // arms directly without passing through the announcement.
        EXPECT_FALSE(rig.library.isPlaying());

        // The same failure at the same gate, with no opened or skipped gate in between, so the
        // count goes from 1 to 2.
        c.take(at);
        EXPECT_EQ(rig.session->noteCount(), 2);
        rig.advance(1.6);
        EXPECT_EQ(rig.phase(), RoadPhase::decide);
        // The decision has its own ambience level, half of the full one. The watchdog is off as
        // well, because no take is expected while the learner chooses and a quiet microphone must
        // not count as a stall.
        EXPECT_FLOAT_EQ(rig.session->sounds().ambienceLevel(), 0.5f);
        EXPECT_FALSE(rig.session->watching());
    }
}

// The note count belongs to one gate. Both ways of leaving a gate must set it back to zero;
// otherwise the first note at the next gate would count as the second and bring up the decision
// too early.
TEST(RoadSessionTakeTest, AGateLeftBehindTakesItsNotesAlongAndTheNextGatesFirstNoteOnlyArmsItAgain)
{
    // Each entry names a way to leave the gate and performs it. Both must end in the passed phase,
    // which the loop checks before it goes on to the second gate.
    const std::vector<std::pair<const char *, std::function<void(AtGate &)>>> leaving{
        {"opened",
         [](AtGate &at) {
             at.rig.texts.answers.push_back(tante({F, F, F, F, F}));
             at.holdWord();
             at.rig.hush(); // the word said, the room is heard again
         }},
        {"skipped", [](AtGate &at) { at.rig.session->skip(); }},
    };
    for (const auto &[name, leave] : leaving) {
        SCOPED_TRACE(name);
        AtGate at(roadLevel({"tante", "tante"}));
        auto &rig = at.rig;
        at.holdSilence();
        // Sits out the first gate's note, which stays for 1.6 s, so that the gate is armed again
        // and can be left normally.
        rig.advance(1.6);
        ASSERT_EQ(rig.phase(), RoadPhase::armed);
        ASSERT_EQ(rig.session->noteCount(), 1);

        leave(at);
        ASSERT_EQ(rig.phase(), RoadPhase::passed);
        EXPECT_EQ(rig.session->noteCount(), 0);
        // One advance serves both ways of leaving. An opened gate waits 0.95 s and a skipped one
        // 0.6 s before the car drives, so with a drive of 1.15 s the arrival comes after 2.10 s or
        // 1.75 s, both within these 2.15 s.
        rig.advance(1.0 + RoadGame::driveDuration);
        // Clearing the flag stands for the end of the reference clip. The short advance after it
        // gives the session time to notice and to arm the gate; without it the gate would still be
        // announcing.
        rig.library.setIsPlaying(false);
        rig.advance(0.015);
        rig.finishWork();
        ASSERT_EQ(rig.game().index(), 1);
        ASSERT_EQ(rig.phase(), RoadPhase::armed);

        at.holdSilence();
        // One and not two: the note at the first gate is no longer counted. After the pause the
        // gate therefore arms again instead of asking for the decision.
        EXPECT_EQ(rig.session->noteCount(), 1);
        rig.advance(1.6);
        EXPECT_EQ(rig.phase(), RoadPhase::armed) << "the first note at this gate: armed again, no decision yet";
    }
}

// A take with a bad quality stops before the model. The test checks the sentence on the sign, the
// log line and the turn's quality, and that neither a recording nor a run of the assessment came
// of it.
TEST(RoadSessionTakeTest, ATakeTheTurnsGateRefusesIsNotedWithTheGatesSentenceKeptNowhereAndNeverAssessed)
{
    AtGate at(roadLevel({"tante"}));
    auto &rig = at.rig;
    std::vector<float> clipped = spokenWord(0.3, 0.4);
    // Turns the tone into a full-scale square wave and leaves the quiet around it alone. A sample
    // of 0.2 becomes 1.0 and one of -0.2 becomes -1.0, while 0.005 stays as it is, so the take is
    // distorted speech and not plain noise.
    for (float &sample : clipped)
        if (std::abs(sample) > 0.01f)
            sample = sample > 0 ? 1.0f : -1.0f;
    rig.record(0.1);
    rig.session->holdBegan();
    rig.say(clipped);
    rig.session->holdEnded();
    rig.finishWork();
    EXPECT_EQ(rig.phase(), RoadPhase::note);
    EXPECT_EQ(rig.game().noteText(), QStringLiteral("Too loud or distorted. Please hold the phone a little further away."));
    EXPECT_EQ(at.lines(QStringLiteral("road: 'tante' quality tooLoud (")).size(), 1);
    EXPECT_EQ(rig.session->turn().quality(), RecordingQuality::tooLoud);
    EXPECT_TRUE(rig.recordings.recordings().empty());
    // The quality is judged first, so the assessment was not even started. A run that failed for
    // want of a scripted answer would be counted here.
    EXPECT_EQ(rig.texts.runs, 0);
}

// The first run fails, the model is reloaded once, the second run fails too, and only then is the
// note shown. The recording is stored before the model is asked, so it survives both failures.
TEST(RoadSessionTakeTest, AModelThatFailsRunsOnceMoreOnTheProcessorAloneAndTheTakeStaysKept)
{
    // Built by hand and not through AtGate, because the answer for the reference has to be queued
    // before the drive, and AtGate drives and finishes the work in its constructor.
    RoadSessionRig rig(roadLevel({"tante"}));
    // The reference's pass at the gate succeeds (a failed one would already have moved the model
    // to the processor alone); no scripted answer for the take: its every run throws.
    rig.passes.answers.push_back({});
    rig.session->setAutoListen(false);
    rig.driveToFirstGate();
    rig.finishWork();
    // Makes sure that the reference has used up the single phone answer. The counts below then
    // belong to the take alone.
    ASSERT_EQ(rig.passes.runs, 1);
    rig.record(0.1);
    rig.session->holdBegan();
    rig.say(spokenWord(0.3, 0.4));
    rig.session->holdEnded();
    rig.finishWork();
    // Two runs are the first attempt and one repeat. A third would mean that the retry itself is
    // retried.
    EXPECT_EQ(rig.texts.runs, 2) << "the turn's one retry";
    EXPECT_EQ(rig.speech.reloads, 1);
    EXPECT_EQ(rig.phase(), RoadPhase::note);
    EXPECT_EQ(rig.game().noteText(), QStringLiteral("The assessment could not run. Try again."));
    EXPECT_EQ(rig.roadLines().filter(QStringLiteral("assessment failed")).size(), 1);
    EXPECT_EQ(rig.recordings.recordings().size(), 1u) << "kept once it passed the gate";
}

// Without a package and without assessment, a take of good quality is enough to open the gate. The
// reference comes from the live voice here, so the test has to end the utterance itself before the
// gate arms.
TEST(RoadSessionTakeTest, AListenOnlyRoadWithoutAPackageOpensAGateOnAGoodTake)
{
    RoadSessionRig rig(roadLevel({"tante"}, RoadKind::Topic{"s"}, {}, false), false);
    rig.session->setAutoListen(false);
    rig.session->begin();
    settle();
    rig.advance(RoadGame::driveDuration);
    // At least one utterance must exist before element 0 is used. It also shows that the
    // announcement fell back to the voice instead of a recorded clip.
    ASSERT_GT(rig.backend->madeCount(), 0);
    // The end of the utterance plays the part that clearing the library's playing flag has
    // elsewhere: it ends the wait for the reference.
    rig.backend->made(0)->finishSpeaking();
    settle();
    rig.advance(0.015);
    ASSERT_EQ(rig.phase(), RoadPhase::armed);
    rig.record(0.1);
    rig.session->holdBegan();
    rig.say(spokenWord(0.3, 0.4));
    rig.session->holdEnded();
    rig.finishWork();
    EXPECT_EQ(rig.phase(), RoadPhase::passed);
    EXPECT_EQ(rig.recordings.recordings().size(), 1u);
    EXPECT_EQ(rig.texts.runs, 0);
}

// A hands-free gate that hears no voice must not listen without end. After the detector's time-out
// the gate shows a note of its own, different from the one for a held take without speech.
TEST(RoadSessionTakeTest, NothingHeardHandsFreeIsLoggedWithTheRoomsNoiseAndNoted)
{
    AtGate at(roadLevel({"tante"}), true);
    auto &rig = at.rig;
    // The noise level in the expected log line is measured from this hushed room, so another
    // background would change the text that is compared below.
    rig.hush();
    rig.record(6.3);
    settle();
    EXPECT_EQ(rig.phase(), RoadPhase::note);
    EXPECT_EQ(rig.game().noteText(),
              QStringLiteral("I did not hear anything. Say the word as soon as the sign lights up."));
    EXPECT_EQ(at.lines(QStringLiteral("nothing heard")), QStringList{QStringLiteral("road: 'tante' nothing heard (noise -59 dBFS)")});
}

// A listen-only road keeps the take and opens the gate on its quality alone. The log then says
// "heard" with the length of the take, in place of a verdict with phones.
TEST(RoadSessionTakeTest, AListenOnlyRoadOpensEveryGoodTakeWithoutTheModel)
{
    AtGate at(roadLevel({"tante"}, RoadKind::Topic{"t"}, {}, false));
    at.holdWord();
    EXPECT_EQ(at.rig.phase(), RoadPhase::passed);
    EXPECT_EQ(at.rig.texts.runs, 0);
    EXPECT_EQ(at.rig.recordings.recordings().size(), 1u);
    const QStringList heard = at.lines(QStringLiteral(" heard ("));
    ASSERT_EQ(heard.size(), 1);
    // The take runs from 0.1 s before the press to the release. With a word of 0.3 s quiet, a 0.6
    // s tone and 0.4 s quiet that makes about 1.4 s, so the prefix checks just the whole second.
    EXPECT_TRUE(heard[0].startsWith(QStringLiteral("road: level-A1 gate 1 'tante' heard (1."))) << heard[0].toStdString();
}

TEST(RoadSessionTakeTest, AWrongArticleBlocksWithoutHistoryAndAFalseWordIsRepresentedUntilTheThirdTrySoftPasses)
{
    AtGate at(roadLevel({"tante", "nass"}));
    auto &rig = at.rig;
    // Incomplete takes (most sounds flagged) have no syllable to drill: the gate is presented again.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        // Three of the five phones are flagged. With so much wrong the take counts as incomplete,
        // so the pause leads back to the whole word and not to a drill.
        rig.texts.answers.push_back(tante({X, X, X, F, F}));
        at.holdWord();
        EXPECT_EQ(rig.phase(), RoadPhase::blocked);
        EXPECT_EQ(rig.game().tries(), attempt);
        // The blocked sign stands for 1.4 s, pinned at 1.39 s and 0.01 s later.
        rig.advance(1.39);
        EXPECT_EQ(rig.phase(), RoadPhase::blocked);
        rig.advance(0.01);
        // After the third try the pause ends in the soft pass, so there is no further announcement
        // to end and no gate to arm.
        if (attempt < 3) {
            EXPECT_EQ(rig.phase(), RoadPhase::announcing) << "presented again with its reference";
            rig.library.setIsPlaying(false);
            rig.advance(0.015);
            rig.finishWork();
            EXPECT_EQ(rig.phase(), RoadPhase::armed);
        }
    }
    EXPECT_EQ(rig.phase(), RoadPhase::passed) << "soft pass";
    EXPECT_EQ(rig.game().softPasses(), 1);
    ASSERT_EQ(rig.wordList.words().size(), 1u);
    EXPECT_EQ(rig.wordList.words().front().text, "tante");
    // The source tells why a word is on the list: "review" after a soft pass, while a skipped gate
    // saves its word with "road".
    EXPECT_EQ(rig.wordList.words().front().source, std::optional<std::string>("review"));
    EXPECT_EQ(at.lines(QStringLiteral("soft pass")), QStringList{QStringLiteral("road: soft pass 'tante' after 3 tries")});
    rig.advance(1.4);
    EXPECT_EQ(rig.phase(), RoadPhase::driving);
}

// Takes one flagged vowel through the whole drill: blocked, the syllable played, a hands-free take
// that fails, the syllable once more, a second failure, and then the whole word announced again.
// Whole-word takes are answered from rig.texts, while the reference and the drill takes are
// answered from rig.passes.
TEST(RoadSessionTakeTest, AFlaggedSyllableIsDrilledTwiceThenTheWholeWordAgain)
{
    RoadSessionRig rig(roadLevel({"tante"}));
    rig.session->setAutoListen(false);
    // The reference's own phones, with times (0.1 s apart) to cut the syllable from its 8000 samples.
    rig.passes.answers.push_back(tante({F, F, F, F, F})[0].phones.value());
    rig.driveToFirstGate();
    rig.finishWork();
    // The drill can cut its syllable only if the times of the reference's phones are known. Five
    // phones of 0.1 s each cover the 8000 samples, which last 0.5 s at 16 kHz.
    ASSERT_EQ(rig.session->references().spanCache().count(QStringLiteral("tante")), 1u);

    // A single flagged phone, the a at position 1, leaves the take complete enough to name a
    // syllable. This is the difference from a take with three flagged phones, which is presented
    // again as a whole.
    rig.texts.answers.push_back(tante({F, X, F, F, F}));
    rig.record(0.1);
    rig.session->holdBegan();
    rig.say(spokenWord(0.3, 0.4));
    rig.session->holdEnded();
    rig.finishWork();
    ASSERT_EQ(rig.phase(), RoadPhase::blocked);
    rig.advance(1.4);
    ASSERT_EQ(rig.phase(), RoadPhase::drill);
    // The range is optional and is dereferenced further down, so the test has to stop here if the
    // drill has none.
    ASSERT_TRUE(rig.game().drillRange());
    EXPECT_TRUE(rig.library.isPlaying()) << "the syllable cut from the reference";
    rig.library.setIsPlaying(false);
    rig.advance(0.015);
    EXPECT_EQ(rig.phase(), RoadPhase::drill);
    // The syllable's end is followed by a pause of 0.2 s before the microphone listens, although
    // hands-free listening is switched off for this road.
    rig.advance(0.2);
    EXPECT_EQ(rig.phase(), RoadPhase::listening) << "a drill take is always hands-free";
    EXPECT_TRUE(rig.session->drillActive());

    // First drill take: the target still flagged → the same syllable after 1.0 s.
    const IndexRange range = *rig.game().drillRange();
    // The answer covers the syllable and not the word. For "tan" the range is 0 up to but not
    // including 3, so it needs three verdicts.
    std::vector<Verdict> again(range.upper - range.lower, F);
    // The flagged phone has position 1 in the word; subtracting the start of the range turns that
    // into its position in the syllable.
    again[1 - range.lower] = X;
    // Cuts the same range out of the word's phones, here t, a and n, so that the classes and the
    // verdicts have equal length.
    std::vector<std::string> classes(kTante.begin() + std::ptrdiff_t(range.lower), kTante.begin() + std::ptrdiff_t(range.upper));
    rig.passes.answers.push_back(wordResult("", classes, again).phones.value());
    rig.say(spokenWord(0.5, 1.0));
    // The flag falls as soon as the take is cut, before its assessment has run. The work is
    // finished only two lines further down.
    EXPECT_FALSE(rig.session->drillActive());
    EXPECT_FALSE(rig.session->watching()) << "a judged drill take is no silent microphone";
    rig.finishWork();
    EXPECT_EQ(rig.game().drillTries(), 1);
    EXPECT_EQ(rig.roadLines().filter(QStringLiteral("road: drill")).last(),
              QStringLiteral("road: drill 'tante' syllable tan -> again [t:fine a:flagged n:fine]"));
    // Three seconds without a chunk would be more than enough for a stall if the watchdog were
    // running. The same stretch also contains the 1.0 s pause after which the syllable is played
    // again.
    rig.advance(3.0); // no stall while the drill waits
    EXPECT_EQ(rig.roadLines().filter(QStringLiteral("stalled")).size(), 0);
    EXPECT_EQ(rig.phase(), RoadPhase::drill) << "1.0 s later: the syllable again";

    // Second drill take fails too: back to the whole word after 0.8 s.
    rig.library.setIsPlaying(false);
    // 0.015 s for the end of the clip to be noticed, and 0.2 s for the pause before listening.
    rig.advance(0.215);
    ASSERT_EQ(rig.phase(), RoadPhase::listening);
    rig.passes.answers.push_back(wordResult("", classes, again).phones.value());
    rig.say(spokenWord(0.5, 1.0));
    rig.finishWork();
    EXPECT_EQ(rig.game().drillTries(), 2);
    // The second failure waits 0.8 s, shorter than the 1.0 s after the first, because the next
    // step is the whole word and not another syllable.
    rig.advance(0.79);
    EXPECT_EQ(rig.phase(), RoadPhase::listening);
    rig.advance(0.01);
    EXPECT_EQ(rig.phase(), RoadPhase::announcing);
    EXPECT_FALSE(rig.session->drillActive());
}

// Walks one gate through a blocked take, a passed syllable and an opened gate to the finish. The
// list of haptics only grows, and each check compares it as a whole, so an extra, missing or early
// signal fails at the step where it happens.
TEST(RoadSessionTakeTest, HapticsAndAmbienceWarnOfABlockedGateAndMarkAPassedSyllableAnOpenedGateAndTheFinish)
{
    using N = Haptics::Notification;
    RoadSessionRig rig(roadLevel({"tante"}));
    rig.session->setAutoListen(false);
    // The reference needs phones with times; without them there would be no syllable to cut for
    // the drill.
    rig.passes.answers.push_back(tante({F, F, F, F, F})[0].phones.value());
    rig.driveToFirstGate();
    rig.finishWork();
    const auto holdWord = [&] {
        rig.record(0.1);
        rig.session->holdBegan();
        rig.say(spokenWord(0.3, 0.4));
        rig.session->holdEnded();
        rig.finishWork();
    };

    rig.texts.answers.push_back(tante({F, X, F, F, F}));
    holdWord();
    ASSERT_EQ(rig.phase(), RoadPhase::blocked);
    EXPECT_EQ(rig.haptics, std::vector<N>{N::warning}) << "with the blocked sound, not after the pause";
    // A blocked gate lowers the ambience to 0.35, while an opened one raises it to 0.8 further
    // down.
    EXPECT_FLOAT_EQ(rig.session->sounds().ambienceLevel(), 0.35f);

    rig.advance(1.4);
    ASSERT_EQ(rig.phase(), RoadPhase::drill);
    rig.library.setIsPlaying(false);
    rig.advance(0.215);
    ASSERT_EQ(rig.phase(), RoadPhase::listening);
    const IndexRange range = *rig.game().drillRange();
    const std::vector<std::string> classes(kTante.begin() + std::ptrdiff_t(range.lower),
                                           kTante.begin() + std::ptrdiff_t(range.upper));
    // Each phone of the syllable is fine, so this first drill take passes and the drill ends
    // without a second try.
    rig.passes.answers.push_back(wordResult("", classes, std::vector<Verdict>(classes.size(), F)).phones.value());
    rig.say(spokenWord(0.5, 1.0));
    rig.finishWork();
    EXPECT_EQ(rig.haptics, (std::vector<N>{N::warning, N::success})) << "the syllable passed";

    // A passed syllable leads back to the whole word. The wait takes the session into the
    // announcement, whose clip is then ended by hand so that the gate arms.
    rig.advance(1.2);
    rig.library.setIsPlaying(false);
    rig.advance(0.015);
    rig.finishWork();
    ASSERT_EQ(rig.phase(), RoadPhase::armed);
    rig.texts.answers.push_back(tante({F, F, F, F, F}));
    holdWord();
    ASSERT_EQ(rig.phase(), RoadPhase::passed);
    EXPECT_EQ(rig.haptics, (std::vector<N>{N::warning, N::success, N::success})) << "the gate opened";
    EXPECT_FLOAT_EQ(rig.session->sounds().ambienceLevel(), 0.8f);

    // The opened gate waits 0.95 s and the last drive takes 1.15 s. There is no second gate, so
    // the road finishes on arrival.
    rig.advance(0.95 + RoadGame::driveDuration);
    ASSERT_EQ(rig.phase(), RoadPhase::finished);
    EXPECT_EQ(rig.haptics, (std::vector<N>{N::warning, N::success, N::success, N::success})) << "the road finished";
}

// A render that arrives after its drill was cancelled must not be played. The requests are
// answered by their position: 0 for the drive, 1 for the gate, 2 for the check after the flagged
// take and 3 for the drill, which is left open until the road is paused.
TEST(RoadSessionTakeTest, ACancelledDrillStartPlaysNothingAndAStaleDrillFlagNeverReachesTheNextTake)
{
    RoadSessionRig rig(roadLevel({"nass"}));
    rig.session->setAutoListen(false);
    rig.session->begin();
    settle();
    ASSERT_EQ(rig.renders.calls.size(), 1u) << "no recording of 'nass': its voice is rendered";
    rig.renders.answer(0, std::nullopt); // the renders fail: the live voice says it at the gate
    rig.advance(RoadGame::driveDuration);
    rig.renders.answer(1, std::nullopt);
    ASSERT_EQ(rig.spoken(), 1);
    rig.backend->made(0)->finishSpeaking();
    settle();
    rig.advance(0.015);
    ASSERT_EQ(rig.phase(), RoadPhase::armed);
    // The flagged vowel is one phone of three, which leads to the drill and so to the request that
    // this test needs.
    rig.texts.answers.push_back({wordResult("nass", {"n", "a", "s"}, {F, X, F})});
    rig.record(0.1);
    rig.session->holdBegan();
    rig.say(spokenWord(0.3, 0.4));
    rig.session->holdEnded();
    rig.finishWork();
    ASSERT_EQ(rig.renders.calls.size(), 3u) << "the self-test asks for the reference";
    rig.renders.answer(2, std::nullopt);
    rig.finishWork();
    ASSERT_EQ(rig.phase(), RoadPhase::blocked);
    rig.advance(1.4);
    ASSERT_EQ(rig.phase(), RoadPhase::drill);

    // The drill waits for the rendered reference; the learner pauses meanwhile.
    ASSERT_EQ(rig.renders.calls.size(), 4u);
    // Remembered so that a late fall-back to the live voice would show as well, not just a clip
    // played by the library.
    const int spokenBefore = rig.spoken();
    rig.session->pause();
    // This answer is a usable one, half a second of samples. That nothing plays must therefore
    // come from the cancelled drill and not from a failed render.
    rig.renders.answer(3, std::vector<float>(8000, 0.1f));
    rig.finishWork();
    // Longer than the six seconds for which the session waits on a reference, so a wait left over
    // from the drill would have run out by now.
    rig.advance(6.5);
    EXPECT_FALSE(rig.library.isPlaying()) << "nothing is played for a cancelled drill";
    EXPECT_EQ(rig.spoken(), spokenBefore);
    EXPECT_EQ(rig.phase(), RoadPhase::paused);
    EXPECT_FALSE(rig.session->drillActive());
}

// No chunk is fed after the gate is ready, so the time alone makes the microphone look silent. The
// first stall restarts it without leaving the phase; a second one, with no gate opened in between,
// pauses the road instead.
TEST(RoadSessionTakeTest, ASilentMicrophoneIsRestartedOnceAndTheSecondStallPausesTheRoad)
{
    // The turn's watchdog watches the gate listening hands-free, armed for the button, and held.
    enum class Gate { handsFree, armed, held };
    for (const Gate gate : {Gate::handsFree, Gate::armed, Gate::held}) {
        AtGate at(roadLevel({"tante"}), gate == Gate::handsFree);
        auto &rig = at.rig;
        if (gate == Gate::held) {
            rig.record(0.1);
            rig.session->holdBegan();
        }
        // Only the gate that waits for its button is in the armed phase. A hands-free gate and a
        // held one are both listening.
        const RoadPhase waiting = gate == Gate::armed ? RoadPhase::armed : RoadPhase::listening;
        ASSERT_EQ(rig.phase(), waiting);
        // The road's own start is already counted, so the checks compare with this number and not
        // with zero.
        const int starts = rig.mic->startCalls;
        rig.advance(1.5);
        EXPECT_EQ(rig.mic->startCalls, starts) << "exactly 1.5 s is no stall";
        // Together with the step before, 2.0 s have passed without a chunk, which is past the
        // limit of 1.5 s.
        rig.advance(0.5);
        EXPECT_EQ(rig.mic->startCalls, starts + 1) << "restarted";
        EXPECT_EQ(rig.session->stallRecoveries(), 1);
        EXPECT_EQ(rig.phase(), waiting) << "the gate still waits for the word";
        EXPECT_TRUE(rig.session->watching());
        // A successful restart writes no such line. The log speaks of a stall only when the road
        // is paused for it.
        EXPECT_EQ(at.lines(QStringLiteral("stalled")).size(), 0);

        rig.advance(2.0);
        const QString phase = gate == Gate::armed ? QStringLiteral("armed") : QStringLiteral("listening");
        EXPECT_EQ(at.lines(QStringLiteral("stalled")),
                  QStringList{QStringLiteral("road: microphone stalled in %1 (recorder recording, recoveries 1)").arg(phase)});
        EXPECT_EQ(rig.phase(), RoadPhase::paused);
        EXPECT_FALSE(rig.session->watching());
        EXPECT_EQ(rig.mic->startCalls, starts + 1) << "never a second restart";
    }
}

// The number of restarts is kept until a gate opens. The test uses one up, opens the gate, shows
// that the next gate may restart again, and then shows that a pause and a resume do not give back
// that second restart.
TEST(RoadSessionTakeTest, AnOpenedGateForgivesTheRestartAndAPauseDoesNot)
{
    AtGate at(roadLevel({"tante", "tante"}), true);
    auto &rig = at.rig;
    // Two seconds without a chunk: the first stall, which uses up the one restart.
    rig.advance(2.0);
    ASSERT_EQ(rig.session->stallRecoveries(), 1);
    rig.texts.answers.push_back(tante({F, F, F, F, F}));
    rig.say(spokenWord(0.5, 1.0));
    rig.finishWork();
    ASSERT_EQ(rig.phase(), RoadPhase::passed);
    EXPECT_EQ(rig.session->stallRecoveries(), 0) << "forgiven";

    // The next gate: a stall restarts once more instead of pausing.
    rig.advance(0.95 + RoadGame::driveDuration);
    rig.library.setIsPlaying(false);
    rig.advance(0.015);
    ASSERT_EQ(rig.phase(), RoadPhase::listening);
    const int starts = rig.mic->startCalls;
    rig.advance(2.0);
    EXPECT_EQ(rig.mic->startCalls, starts + 1);
    EXPECT_EQ(rig.phase(), RoadPhase::listening);

    // A pause and a resume keep the count: the next stall pauses.
    rig.session->pause();
    // The resume announces the gate afresh, so its reference has to be ended again before the gate
    // listens and the watchdog counts.
    rig.session->resume();
    settle();
    rig.library.setIsPlaying(false);
    rig.advance(0.015);
    ASSERT_EQ(rig.phase(), RoadPhase::listening);
    rig.advance(2.0);
    EXPECT_EQ(rig.phase(), RoadPhase::paused);
}

// The watchdog measures the time since the last chunk and not the time spent at the gate. A take
// that was assessed ends the watch altogether.
TEST(RoadSessionTakeTest, ChunksKeepTheWatchdogQuietAndAnAssessmentEndsIt)
{
    AtGate at(roadLevel({"tante"}));
    auto &rig = at.rig;
    // Six rounds make 3.0 s at the gate, but with a chunk in each round the silence lasts 0.5 s at
    // most, well below the 1.5 s of a stall.
    for (int i = 0; i < 6; ++i) {
        rig.record(0.1);
        rig.advance(0.5);
    }
    EXPECT_EQ(at.lines(QStringLiteral("stalled")).size(), 0);
    rig.texts.answers.push_back(tante({F, F, F, F, F}));
    at.holdWord();
    // Half a second is less than the 0.95 s that an opened gate stays, so the watch must already
    // be off while the gate is still shown as passed.
    rig.advance(0.5);
    EXPECT_FALSE(rig.session->watching());
}

// Each event is sent twice: before the start, where it must do nothing, and while driving, where
// only the rows marked as pausing may stop the road. The others leave it driving.
TEST(RoadSessionTakeTest, InterruptionsAndRouteChangesPauseOnlyARunningRoad)
{
    struct Case {
        const char *name;
        std::function<void(RoadSession &)> event;
        bool pauses;
        QString line;
    };
    const std::vector<Case> cases{
        {"interruption began", [](RoadSession &s) { s.audioEvents().interruptionReceived(1u); }, true, QStringLiteral("road: interruption")},
        {"interruption ended", [](RoadSession &s) { s.audioEvents().interruptionReceived(0u); }, false, {}},
        {"unreadable", [](RoadSession &s) { s.audioEvents().interruptionReceived(std::nullopt); }, false, {}},
        {"new device", [](RoadSession &s) { s.audioEvents().routeChangeReceived(1u); }, true, QStringLiteral("road: audio route changed (1)")},
        {"device gone", [](RoadSession &s) { s.audioEvents().routeChangeReceived(2u); }, true, QStringLiteral("road: audio route changed (2)")},
        {"category", [](RoadSession &s) { s.audioEvents().routeChangeReceived(3u); }, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RoadSessionRig rig(roadLevel({"tante"}));
        // The session is still idle, so even an event that would pause a running road has nothing
        // to pause.
        c.event(*rig.session); // before the start: nothing
        EXPECT_EQ(rig.phase(), RoadPhase::idle);
        rig.session->begin();
        settle();
        c.event(*rig.session);
        EXPECT_EQ(rig.phase(), c.pauses ? RoadPhase::paused : RoadPhase::driving);
        if (c.pauses) {
            EXPECT_TRUE(rig.roadLines().contains(c.line));
        }
    }
}

// The first run skips its only gate and the second one opens it at the first try. The stored
// record must count both runs and keep the better value of each field.
TEST(RoadSessionTakeTest, TheFinishStoresTheRunAndABetterRunRaisesTheBestValues)
{
    RoadSessionRig rig(roadLevel({"tante"}));
    const auto runOnce = [&](bool skip) {
        rig.driveToFirstGate();
        rig.finishWork();
        if (skip) {
            rig.session->skip();
        } else {
            rig.texts.answers.push_back(tante({F, F, F, F, F}));
            rig.record(0.1);
            rig.session->setAutoListen(false);
            rig.session->holdBegan();
            rig.say(spokenWord(0.3, 0.4));
            rig.session->holdEnded();
            rig.finishWork();
        }
        rig.advance(1.0);
        rig.advance(RoadGame::driveDuration);
    };
    // The spy has to exist before the road runs, since it counts only signals sent after it was
    // made.
    QSignalSpy finished(rig.session.get(), &RoadSession::roadFinished);
    runOnce(true);
    ASSERT_EQ(rig.phase(), RoadPhase::finished);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(rig.recorderRecording());
    EXPECT_EQ(rig.roadLines().last(), QStringLiteral("road: level-A1 finished, stars 2, skips 1, best streak 0"));
    auto stored = RoadProgressStore::load(rig.env.settings());
    ASSERT_TRUE(stored.isOk());
    RoadProgress first = stored.value().at("level-A1");
    EXPECT_EQ(first.runs, 1);
    EXPECT_EQ(first.total, 1);
    EXPECT_EQ(first.bestStars, 2);
    EXPECT_EQ(first.bestFirstTry, 0);
    EXPECT_TRUE(first.completed);
    EXPECT_EQ(first.lastPlayed, rig.game().finishedAt());
    // Two empty times would also be equal, so this makes sure that the line above compared real
    // ones.
    EXPECT_TRUE(first.lastPlayed);

    // Starts the finished road over on the same session, so the second run is added to the record
    // that the first one stored.
    rig.session->start();
    settle();
    rig.advance(RoadGame::driveDuration);
    rig.library.setIsPlaying(false);
    rig.advance(0.015);
    rig.finishWork();
    rig.texts.answers.push_back(tante({F, F, F, F, F}));
    rig.session->setAutoListen(false);
    rig.record(0.1);
    rig.session->holdBegan();
    rig.say(spokenWord(0.3, 0.4));
    rig.session->holdEnded();
    rig.finishWork();
    rig.advance(0.95 + RoadGame::driveDuration);
    ASSERT_EQ(rig.phase(), RoadPhase::finished);
    const RoadProgress second = RoadProgressStore::load(rig.env.settings()).value().at("level-A1");
    EXPECT_EQ(second.runs, 2);
    // The stars rise from 2 to 3 because the second run was better, and the gate passed at the
    // first try raises that value from 0 to 1.
    EXPECT_EQ(second.bestStars, 3);
    EXPECT_EQ(second.bestFirstTry, 1);
}

// A stored value that cannot be read is copied to a file before its key is removed. If the copy
// fails, the key stays and is closed to later saves, so the learner's data is not lost to the next
// finish.
TEST(RoadProgressStoreTest, AnUnreadableValueIsBackedUpAndRemovedOrElseKeptReadOnly)
{
    TempAppEnvironment env;
    AppSettings &settings = env.settings();
    const QString key = QStringLiteral("roadProgressTest");
    // This is valid JSON, but the total is a string where a number belongs. That alone makes the
    // whole value unreadable.
    settings.setValue(key, QByteArray(R"({"level-A1":{"total":"8"}})"));
    const auto first = RoadProgressStore::load(settings, key);
    ASSERT_TRUE(first.isUnreadable());
    ASSERT_TRUE(first.backup());
    EXPECT_TRUE(QFileInfo(*first.backup()).fileName().startsWith(QStringLiteral("road-progress.unreadable-")));
    QFile backup(*first.backup());
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    // The backup holds the stored bytes unchanged, not a repaired or newly written form.
    EXPECT_EQ(backup.readAll(), QByteArray(R"({"level-A1":{"total":"8"}})"));
    EXPECT_FALSE(settings.contains(key));
    // With the key gone the next load reports a missing value and not an unreadable one, so the
    // store can start anew.
    EXPECT_TRUE(RoadProgressStore::load(settings, key).isMissing());

    // Only "runs" stored: every other field at its default.
    settings.setValue(key, QByteArray(R"({"mine":{"runs":4,"lastPlayed":null}})"));
    const auto partial = RoadProgressStore::load(settings, key);
    ASSERT_TRUE(partial.isOk());
    // Compared as a whole, so each field that the stored text leaves out, or gives as null, must
    // have the default of a fresh record.
    RoadProgress expected;
    expected.runs = 4;
    EXPECT_EQ(partial.value().at("mine"), expected);

    // No backup possible: the value stays, read-only, and no finish overwrites it.
    const QString locked = QStringLiteral("roadProgressLocked");
    settings.setValue(locked, QByteArray("not json"));
    auto disk = std::make_shared<FaultyFileSystem>();
    disk->writeFails = 28;
    // The file system is replaced for the whole process, so the faulty one is in place just for
    // the single load that has to fail.
    UserFile::setFileSystem(disk);
    const auto kept = RoadProgressStore::load(settings, locked);
    // Put back before the first ASSERT. A failing ASSERT leaves the test at once and would
    // otherwise hand the faulty file system to the tests that follow.
    UserFile::setFileSystem(nullptr);
    ASSERT_TRUE(kept.isUnreadable());
    EXPECT_FALSE(kept.backup());
    EXPECT_TRUE(settings.contains(locked));
    // The record itself is valid. The save must be refused because the key still holds a value
    // that could neither be read nor backed up.
    RoadProgressStore::save(settings, {{"mine", expected}}, locked);
    EXPECT_EQ(settings.value(locked).toByteArray(), QByteArray("not json"));
    const QStringList lines = env.logLines();
    EXPECT_TRUE(lines.filter(QStringLiteral("E store: defaults roadProgressLocked unreadable → NO BACKUP, read-only: decoding"))
                    .size() == 1)
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("W store: defaults roadProgressLocked not written (unreadable value kept)")))
        << lines.join('\n').toStdString();
}
