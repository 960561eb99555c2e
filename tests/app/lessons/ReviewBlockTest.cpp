// The review block: which words are due, the listening step's options, when the schedule is
// written (after the listening in silent mode, after the speaking otherwise) and that leaving
// early writes nothing.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/lessons/RecallStepModel.h"
#include "app/lessons/ReviewBlockModel.h"
#include "app/lessons/ReviewListenModel.h"
#include "core/review/ReviewScheduler.h"
#include "tests/app/lessons/FlowDriver.h"
#include "tests/app/lessons/FlowRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Adds to the flow rig what these tests repeat: putting words straight into the learning store
// with a chosen due time, and playing through the listening step. Due times are relative to the
// environment's clock, and the exact comparisons in the tests rely on that clock standing still
// between calls.
struct ReviewRig : FlowRig {
    Instant now() { return env.time().now(); }
    // `word` due an hour ago, in `box`.
    void due(const std::string &word, std::int64_t box = 1, double hoursAgo = 1)
    {
        // A negative hoursAgo puts the word in the future: -2 gives +7200 seconds, due in two
        // hours.
        learning->setWordState(word, dueState(now().plusSeconds(-3600 * hoursAgo), box));
    }
    // Picks for each word (right unless listed as wrong) and goes on, until the listening ends.
    void listen(ReviewBlockModel &block, const QStringList &wrong = {})
    {
        ReviewListenModel *step = block.listenStep();
        // A failed assertion returns from this helper only; the test that called it goes on.
        ASSERT_NE(step, nullptr);
        // The phase is checked before each use of the step, because the last next() ends the
        // listening and the block moves on.
        while (block.phase() == ReviewBlockModel::Phase::Listening) {
            const QString right = step->meaning(step->word());
            QString pick = right;
            // The loop keeps the last option that differs from the right one; if none differs, the
            // right meaning is picked after all.
            if (wrong.contains(step->word()))
                for (const QString &option : step->options())
                    if (option != right)
                        pick = option;
            step->pick(pick);
            step->next();
        }
    }
    // For words that have a state: the value is taken without a check.
    ReviewState state(const std::string &word) { return learning->wordState(word).value(); }
};

} // namespace

// The only word is due in an hour. The block then makes no listening step and does not finish by
// itself; finish() emits the signal and leaves the word's state as it was.
TEST(ReviewBlockTest, WithNothingDueTheBlockOnlyWaitsForItsNext)
{
    ReviewRig rig;
    rig.learning->setWordState("haus", FlowRig::dueState(rig.now().plusSeconds(3600)));
    ReviewBlockModel block;
    // Attached before open(), so a signal sent while opening would be counted too.
    QSignalSpy finished(&block, &ReviewBlockModel::finished);
    block.open(rig.services());
    EXPECT_EQ(block.phase(), ReviewBlockModel::Phase::NothingDue);
    EXPECT_EQ(block.listenStep(), nullptr);
    EXPECT_EQ(finished.count(), 0);
    block.finish();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(rig.state("haus"), FlowRig::dueState(rig.now().plusSeconds(3600)));
}

// Two situations give the same phase but different reasons: a store with no words at all, and
// words that a lesson has just added and that come due the next day.
TEST(ReviewBlockTest, ABlockWithNothingDueSaysWhy)
{
    ReviewRig rig;
    {
        // Before the first lesson.
        ReviewBlockModel block;
        block.open(rig.services());
        EXPECT_EQ(block.nothingDueReason(), "Your review is still empty: the words of your lessons come back here "
                                            "from the day after you learn them.");
    }
    // Day 1: the unit's lesson has just put its words into the review.
    rig.learning->completeLesson("rooms-1", {"Tisch", "Haus"}, 1, rig.now());
    ReviewBlockModel block;
    block.open(rig.services());
    EXPECT_EQ(block.phase(), ReviewBlockModel::Phase::NothingDue);
    EXPECT_EQ(block.nothingDueReason(), "The words you learnt come back for review tomorrow.");
}

// Thirteen words are due and the block takes ten. w01 is 29 hours overdue and w12 only 18, so
// after a-box-one and w01 to w09 the latest three, w10 to w12, are left for another review.
TEST(ReviewBlockTest, TwelveDueWordsGiveTheTenEarliestWithTheLowerBoxFirst)
{
    ReviewRig rig;
    for (int i = 1; i <= 12; ++i)
        rig.due(QStringLiteral("w%1").arg(i, 2, 10, QLatin1Char('0')).toStdString(), 2, 30 - i);
    // Same due instant as w01: the lower box goes first.
    rig.due("a-box-one", 1, 29);
    // Due two hours from now, so it must not appear at all.
    rig.due("not-yet", 1, -2);
    ReviewBlockModel block;
    block.open(rig.services());
    EXPECT_EQ(block.words(),
              (QStringList{"a-box-one", "w01", "w02", "w03", "w04", "w05", "w06", "w07", "w08", "w09"}));
    ASSERT_NE(block.listenStep(), nullptr);
    EXPECT_EQ(block.listenStep()->count(), 10);
    EXPECT_EQ(block.listenStep()->index(), 0);
}

// The store holds “haus” while the lessons list “Haus”. Distractors have to be compared without
// regard to capitals, or the word's own meaning could stand among the wrong options.
TEST(ReviewBlockTest, TheDueWordIsNeverItsOwnDistractorWhateverItsCapitals)
{
    ReviewRig rig;
    rig.due("haus");
    ReviewBlockModel block;
    block.open(rig.services());
    ReviewListenModel *step = block.listenStep();
    ASSERT_NE(step, nullptr);
    // In lesson order (the rig does not shuffle): Tisch, Haus (left out), essen, …
    EXPECT_EQ(step->options(), (QStringList{step->meaning("haus"), "table", "to eat"}));
    // “house” may appear only as the right option; a second one, or one beside a different right
    // meaning, would come from “Haus” as a distractor.
    EXPECT_EQ(step->options().count("house"), step->meaning("haus") == "house" ? 1 : 0);
}

// Without speaking, the picks alone close the block. From box 3, the wrong pick sends “haus” back
// to box 1 and the right one moves “tisch” up to box 4.
TEST(ReviewBlockTest, InSilentModeTheScheduleIsWrittenAfterTheLastPick)
{
    ReviewRig rig;
    rig.due("haus", 3);
    rig.due("tisch", 3, 2);
    ReviewBlockModel block;
    // Set before open(), as the mode decides whether a recall step follows the listening.
    block.setSilent(true);
    QSignalSpy finished(&block, &ReviewBlockModel::finished);
    block.open(rig.services());
    rig.listen(block, {"haus"});

    EXPECT_EQ(block.phase(), ReviewBlockModel::Phase::Written);
    EXPECT_EQ(finished.count(), 1);
    const Calendar calendar = rig.env.time().calendar();
    const ReviewState wrong = rig.state("haus");
    EXPECT_EQ(wrong.box, 1);
    // The due time is the start of the next calendar day, not 24 hours after the answer.
    EXPECT_EQ(wrong.due, calendar.startOfDay(calendar.addDays(rig.now(), 1)));
    EXPECT_EQ(wrong.wrong, 1);
    const ReviewState right = rig.state("tisch");
    EXPECT_EQ(right.box, 4);
    EXPECT_EQ(right.lastPronunciationOK, true);
    // The saved file is compared with the store in memory, so the test covers the write to disk as
    // well.
    const LearningFile file = rig.savedFile();
    EXPECT_EQ(file.words.at("haus"), wrong);
    EXPECT_EQ(file.words.at("tisch"), right);
    EXPECT_FALSE(file.days.empty());
}

// Here the listening leads on to a recall step with the same word, and the box stays at 2 until
// that step ends. The right pick then moves it to 3, although the take was flagged.
TEST(ReviewBlockTest, WithSpeakingTheScheduleWaitsForTheRecallStep)
{
    ReviewRig rig;
    rig.due("haus", 2);
    ReviewBlockModel block;
    QSignalSpy finished(&block, &ReviewBlockModel::finished);
    block.open(rig.services());
    rig.listen(block);
    ASSERT_EQ(block.phase(), ReviewBlockModel::Phase::Speaking);
    RecallStepModel *recall = block.recallStep();
    ASSERT_NE(recall, nullptr);
    EXPECT_EQ(recall->word(), "haus");
    EXPECT_EQ(rig.state("haus").box, 2) << "nothing written before the speaking ends";

    // A wrong take does not change the schedule: only the pick counts.
    recall->handleOutcome(flaggedTake());
    // With one word this ends the recall step, which in turn writes the schedule and finishes the
    // block.
    recall->advance();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(rig.state("haus").box, 3);
}

// One of two words is answered and the block is then destroyed by leaving the scope. Two are
// needed: with a single word in silent mode the first pick would also be the last and would write
// the schedule.
TEST(ReviewBlockTest, LeavingBeforeTheEndWritesNothing)
{
    ReviewRig rig;
    rig.due("haus", 2);
    rig.due("tisch", 2);
    const LearningStore::Words before = rig.learning->words();
    {
        ReviewBlockModel block;
        block.setSilent(true);
        block.open(rig.services());
        ReviewListenModel *step = block.listenStep();
        step->pick(step->meaning(step->word()));
        step->next();
    }
    EXPECT_EQ(rig.learning->words(), before);
    // Saves run on this queue. Without waiting for it, the file could look empty merely because a
    // write had not run yet.
    SerialQueue::shared(LearningStore::kQueueName).drain();
    EXPECT_TRUE(rig.env.readFile("learning.json").isEmpty());
}

// The block keeps the words it chose in open(), so “haus” is still asked after its state is gone.
// Writing the result has to create the state anew.
TEST(ReviewBlockTest, AWordThatLostItsStateMeanwhileIsIntroducedAndReviewed)
{
    ReviewRig rig;
    rig.due("haus", 4);
    ReviewBlockModel block;
    block.setSilent(true);
    block.open(rig.services());
    rig.learning->resetWord("haus");
    rig.listen(block);
    const ReviewState state = rig.state("haus");
    // The old box 4 is forgotten: the word starts again in box 1, and the right pick moves it to
    // 2.
    EXPECT_EQ(state.box, 2);
    EXPECT_EQ(state.introduced, rig.now());
}
