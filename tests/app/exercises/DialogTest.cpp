// Dialog practice: partner lines played and armed, learner lines listened for and judged with
// one retry, silent mode, the hands-free setting, hearing a line again (its outcome stays with
// it), leaving and coming back, and the voice's cap.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/exercises/DialogModel.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/speech/SpeechSettings.h"
#include "tests/app/exercises/ExerciseRig.h"
#include "tests/app/lessons/StepRig.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;
using State = SpeakCheckState;

namespace {

// Sets no clip for the line, so the model asks for one, gets none and goes on to the system voice.
// That is why the tests can read every played line from the rig's spoken texts.
Dialog::Line lineOf(std::int64_t index, std::string role, std::string text)
{
    Dialog::Line line;
    line.index = index;
    line.role = std::move(role);
    line.text = std::move(text);
    return line;
}

// Partner, learner ("nass", which the fake assessment knows), partner, learner.
Dialog dialogOf(std::vector<Dialog::Line> lines = {lineOf(0, "A", "Hallo!"), lineOf(1, "B", "nass"),
                                                   lineOf(2, "A", "Tschüss!"), lineOf(3, "B", "nass")})
{
    Dialog dialog;
    dialog.id = "test";
    dialog.title = "Im Café";
    dialog.scene = "Zwei Freunde treffen sich.";
    dialog.a.name = "Lena";
    dialog.b.name = "Max";
    dialog.lines = std::move(lines);
    return dialog;
}

struct DialogRig : ExerciseRig {
    std::unique_ptr<DialogModel> make(Dialog dialog = dialogOf(), bool silent = false)
    {
        // The model is returned opened but not yet shown, so each test decides when the first
        // line's time starts. The silent setting goes in before open().
        auto model = std::make_unique<DialogModel>();
        model->setSilent(silent);
        model->open(services(), std::move(dialog));
        return model;
    }
    // From the first line: the partner line played, then Next to the learner line.
    void toLearnerLine(DialogModel &dialog)
    {
        dialog.appear();
        advance(300ms);
        spokenThen(0ms);
        // Moves on as the last step, so no virtual time has passed on the learner's line when the
        // helper returns. The tests count their 500 ms to listening from exactly here.
        dialog.advance();
    }
    State state(DialogModel &dialog) { return dialog.mic().check().state(); }
};

void setHandsFree(AppSettings &settings, bool on) { settings.setValue(SpeechSettings::kAutoListenKey, on); }

} // namespace

TEST(DialogTest, ADialogWithoutLinesIsDoneAtOnce)
{
    DialogRig rig;
    // The empty braces make an empty list of lines; they do not fall back to the default argument
    // with its four lines.
    auto dialog = rig.make(dialogOf({}));
    QSignalSpy finished(dialog.get(), &DialogModel::finished);
    dialog->appear();
    EXPECT_TRUE(dialog->done());
    EXPECT_FALSE(dialog->dockShown());
    // A full second is well past the 300 ms after which a first line would be played.
    rig.advance(1s);
    EXPECT_TRUE(rig.spoken().isEmpty());
    dialog->close();
    EXPECT_EQ(finished.count(), 1);
}

TEST(DialogTest, APartnerLineIsPlayedThenArmsNext)
{
    DialogRig rig;
    auto dialog = rig.make();
    dialog->appear();
    EXPECT_FALSE(dialog->dockShown());
    EXPECT_DOUBLE_EQ(dialog->advanceSeconds(), 1.2);
    // 299 ms and then 1 ms pin the pause to exactly 300 ms: a shorter one fails the first check, a
    // longer one the second.
    rig.advance(299ms);
    EXPECT_TRUE(rig.spoken().isEmpty());
    rig.advance(1ms);
    EXPECT_EQ(rig.spoken(), QStringList({"Hallo!"}));
    EXPECT_EQ(rig.clips.requests, QStringList({"-"})) << "no clip key: asked, then the system voice";
    EXPECT_FALSE(dialog->armed());
    // Ends the voice and lets the model notice it. Zero extra time shows that "Next" is armed as
    // soon as the end is seen.
    rig.spokenThen(0ms);
    EXPECT_TRUE(dialog->armed());
    dialog->advance();
    EXPECT_EQ(dialog->index(), 1);
    EXPECT_TRUE(dialog->dockShown());
    EXPECT_DOUBLE_EQ(dialog->advanceSeconds(), 1.6);
    // The list holds the lines up to the current one, so at index 1 two of the four are shown.
    EXPECT_EQ(dialog->lines()->count(), 2);
}

TEST(DialogTest, ALearnerLineIsListenedForUnplayedAndARightTakeArms)
{
    DialogRig rig;
    auto dialog = rig.make();
    rig.toLearnerLine(*dialog);
    const qsizetype played = rig.spoken().size();
    rig.advance(499ms);
    EXPECT_NE(rig.state(*dialog), State::listening);
    rig.advance(1ms);
    EXPECT_EQ(rig.state(*dialog), State::listening) << "0.3 s and 0.2 s after the line became current";
    EXPECT_EQ(rig.spoken().size(), played) << "a learner line is not played before the learner speaks";
    rig.speak();
    // The assessment does not run on the rig's virtual clock, so this waits in real time, for at
    // most 10 s, until the state has left assessing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.state(*dialog) != State::assessing; }, 10000));
    ASSERT_TRUE(dialog->outcome(1));
    EXPECT_TRUE(dialog->armed());
    EXPECT_EQ(dialog->mic().note(), DialogModel::rightNote());
    EXPECT_EQ(dialog->lines()->get(1).value("outcomeMessage"), DialogModel::rightMessage());
}

// Every learner line is listened for and judged before "Next" may go on by itself; until then
// the button offers to skip it, which only the learner's tap does.
TEST(DialogTest, ALearnerLineIsJudgedBeforeNextGoesOnAndSkippingIsTheLearnersTap)
{
    DialogRig rig;
    auto dialog = rig.make();
    dialog->appear();
    EXPECT_EQ(dialog->nextTitle(), "Next") << "a partner line";
    rig.advance(300ms);
    rig.spokenThen(0ms);
    dialog->advance();
    ASSERT_TRUE(dialog->dockShown());
    EXPECT_EQ(dialog->nextTitle(), "Skip");
    // Listening for it: not finished, whatever the time.
    rig.advance(500ms);
    EXPECT_EQ(rig.state(*dialog), State::listening);
    rig.feed(kRoom, 3.0);
    EXPECT_EQ(rig.state(*dialog), State::listening);
    EXPECT_FALSE(dialog->armed());
    EXPECT_EQ(dialog->index(), 1);
    EXPECT_EQ(dialog->nextTitle(), "Skip");
    // Said and judged: now "Next" goes on by itself.
    rig.speak();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.state(*dialog) != State::assessing; }, 10000));
    ASSERT_TRUE(dialog->outcome(1));
    EXPECT_TRUE(dialog->armed());
    EXPECT_EQ(dialog->nextTitle(), "Next");
    // The learner skips the next learner line without a word: it stays unjudged.
    dialog->advance();
    rig.advance(300ms);
    rig.spokenThen(0ms);
    dialog->advance();
    EXPECT_EQ(dialog->nextTitle(), "Skip");
    // Skips the last line while it is not armed, which ends the dialog.
    dialog->advance();
    EXPECT_TRUE(dialog->done());
    EXPECT_FALSE(dialog->outcome(3));
}

TEST(DialogTest, AFailedOutcomeGetsOneRetryThenTheLineEndsAnyway)
{
    DialogRig rig;
    auto dialog = rig.make();
    rig.toLearnerLine(*dialog);
    rig.advance(500ms);
    const qsizetype played = rig.spoken().size();
    // Hands the judged take in directly, without sound. The second argument names the line it
    // belongs to, which need not be the current one.
    dialog->handleOutcome(flaggedTake(), 1);
    EXPECT_EQ(dialog->tries(1), 1);
    EXPECT_FALSE(dialog->armed());
    EXPECT_EQ(dialog->lines()->get(1).value("outcomeMessage"), DialogModel::flaggedMessage());
    EXPECT_EQ(dialog->lines()->get(1).value("outcomeTone"), "warning");
    rig.advance(899ms);
    EXPECT_EQ(rig.spoken().size(), played);
    rig.advance(1ms);
    EXPECT_EQ(rig.spoken().last(), "nass") << "the line is played 0.9 s after the failure";
    // The wait counts from the end of the voice, not from its start: 199 ms after it nothing
    // listens yet, and 1 ms later it does.
    rig.spokenThen(199ms);
    EXPECT_NE(rig.state(*dialog), State::listening);
    rig.advance(1ms);
    EXPECT_EQ(rig.state(*dialog), State::listening) << "and listened for 0.2 s after it";

    // Two sounds of five flagged: counted, not "one".
    using PhonemeScoring::Verdict;
    // This is the second failure on the line, so its one retry is used up and "Next" is armed
    // although the take is not right. Two of the five verdicts are flagged, which gives the "Two
    // sounds" of the message below.
    dialog->handleOutcome(take({Verdict::flagged, Verdict::fine, Verdict::flagged, Verdict::fine, Verdict::fine}), 1);
    EXPECT_TRUE(dialog->armed());
    EXPECT_EQ(dialog->mic().note(), DialogModel::failedNote());
    EXPECT_EQ(dialog->lines()->get(1).value("outcomeMessage").toString(), "Two sounds stood out. Listen and try again.");
}

TEST(DialogTest, AnIncompleteTakeSaysSoEvenWhenFlagged)
{
    DialogRig rig;
    auto dialog = rig.make();
    rig.toLearnerLine(*dialog);
    // Both sounds are flagged and the last argument marks the take as incomplete. The message
    // about the incomplete take has to win, since flagged sounds in a half-said word tell the
    // learner little.
    dialog->handleOutcome(take({PhonemeScoring::Verdict::flagged, PhonemeScoring::Verdict::flagged}, std::nullopt, true), 1);
    EXPECT_EQ(dialog->lines()->get(1).value("outcomeMessage"), DialogModel::incompleteMessage());
}

TEST(DialogTest, WithoutHandsFreeNothingListensAndTheRetryOnlyPlays)
{
    DialogRig rig;
    // Set before the model is made, so the dialog is opened with the setting already off.
    setHandsFree(rig.env.settings(), false);
    auto dialog = rig.make();
    rig.toLearnerLine(*dialog);
    // Four times the 500 ms after which the microphone would listen with the setting on.
    rig.advance(2s);
    EXPECT_NE(rig.state(*dialog), State::listening);
    dialog->handleOutcome(flaggedTake(), 1);
    rig.advance(900ms);
    EXPECT_EQ(rig.spoken().last(), "nass");
    // Goes well past the 0.2 s after which the retry would listen, to show that it is just played.
    rig.spokenThen(1s);
    EXPECT_NE(rig.state(*dialog), State::listening);
}

TEST(DialogTest, SilentModePlaysEveryLineAndArmsEach)
{
    DialogRig rig;
    auto dialog = rig.make(dialogOf(), true);
    dialog->appear();
    EXPECT_FALSE(dialog->mic().check().isWarming()) << "no warm-up in silent mode";
    for (int line = 0; line < 4; ++line) {
        EXPECT_FALSE(dialog->dockShown());
        EXPECT_DOUBLE_EQ(dialog->advanceSeconds(), 1.2);
        rig.advance(300ms);
        rig.spokenThen(0ms);
        EXPECT_TRUE(dialog->armed()) << line;
        dialog->advance();
    }
    EXPECT_EQ(rig.spoken(), QStringList({"Hallo!", "nass", "Tschüss!", "nass"}));
    EXPECT_TRUE(dialog->done());
}

TEST(DialogTest, HearingAnEarlierLineKeepsItsOutcomeWithIt)
{
    DialogRig rig;
    auto dialog = rig.make();
    rig.toLearnerLine(*dialog);
    dialog->handleOutcome(cleanTake(), 1);
    dialog->advance();
    rig.advance(300ms);
    rig.spokenThen(0ms);
    dialog->advance();
    ASSERT_EQ(dialog->index(), 3);
    EXPECT_FALSE(dialog->armed());

    // "Hear the model" on line 1: it is played and listened for; its outcome is its own.
    dialog->hear(1);
    rig.spokenThen(200ms);
    EXPECT_EQ(dialog->mic().lastRequest()->word, "nass");
    dialog->handleOutcome(cleanTake(), 1);
    EXPECT_FALSE(dialog->armed()) << "an earlier line's outcome never arms the current one";
    EXPECT_FALSE(dialog->outcome(3)) << "nor shows on it";
    EXPECT_TRUE(dialog->lines()->get(1).value("hasOutcome").toBool());
    EXPECT_FALSE(dialog->lines()->get(3).value("hasOutcome").toBool());

    dialog->handleOutcome(cleanTake(), 3);
    EXPECT_TRUE(dialog->armed());
}

TEST(DialogTest, PlayingAPartnerLineAgainCancelsTheLineJob)
{
    DialogRig rig;
    auto dialog = rig.make();
    dialog->appear();
    rig.advance(300ms);
    // The line is already speaking when it is asked for again, so "Hallo!" is spoken twice. The
    // first playing was the one that would have armed "Next", and it must not do so after being
    // replaced.
    dialog->hear(0);
    rig.spokenThen(1s);
    EXPECT_EQ(rig.spoken(), QStringList({"Hallo!", "Hallo!"}));
    EXPECT_FALSE(dialog->armed()) << "the hear job never arms";
}

TEST(DialogTest, ComingBackStartsTheCurrentLineOver)
{
    DialogRig rig;
    auto dialog = rig.make();
    rig.toLearnerLine(*dialog);
    dialog->handleOutcome(flaggedTake(), 1);
    dialog->disappear();
    EXPECT_EQ(rig.state(*dialog), State::idle);
    dialog->appear();
    // The failed take and its try are both forgotten. If the try were kept, the next failure would
    // count as the second one and end the line without a retry.
    EXPECT_FALSE(dialog->outcome(1));
    EXPECT_EQ(dialog->tries(1), 0);
    rig.advance(500ms);
    EXPECT_EQ(rig.state(*dialog), State::listening);
}

TEST(DialogTest, AVoiceThatNeverEndsCountsAsPlayedAfterTenSeconds)
{
    DialogRig rig;
    auto dialog = rig.make();
    dialog->appear();
    // Adds up to 10449 ms, 1 ms short of the pause before the line, the start of the voice and the
    // cap of ten seconds together.
    rig.advance(300ms + 150ms + 10000ms - 1ms);
    EXPECT_FALSE(dialog->armed());
    // The missing 1 ms and 40 ms more, so the end may be noticed a little after the cap, but no
    // later than 10490 ms.
    rig.advance(41ms);
    EXPECT_TRUE(dialog->armed());
}
