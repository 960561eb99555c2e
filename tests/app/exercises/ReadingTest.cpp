// The reading exercise: nothing read on opening, the read-along with its highlight, stopping,
// tapping a sentence during a reading, the questions not read aloud, picks, the finish, a text
// without questions and the voice's cap.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/exercises/ReadingModel.h"
#include "tests/app/exercises/ExerciseRig.h"
#include "tests/app/exercises/TextFixtures.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;

namespace {

// Offers recorded clips for the first sentence and the first question. Sentence 0 thus plays as a
// clip and is ended with clipEnds, while sentences 1 and 2 go to the voice and are ended with
// spokenThen.
struct ReadingRig : ExerciseRig {
    ReadingRig() { clips.available = {"s0", "q0"}; }
    // The model works with the rig's services, so the rig has to outlive it. The tests declare the
    // rig first, which destroys the model before it.
    std::unique_ptr<ReadingModel> make(const ReadingText &text = readingText())
    {
        auto model = std::make_unique<ReadingModel>();
        model->open(services(), text);
        return model;
    }
};

} // namespace

TEST(ReadingTest, ReadAlongLightsEachSentenceInTurnThenLetsGo)
{
    ReadingRig rig;
    auto reading = rig.make();
    rig.advance(2s);
    EXPECT_TRUE(rig.clips.requests.isEmpty()) << "nothing is read on opening";
    EXPECT_FALSE(reading->reading());
    reading->toggleReadAlong();
    EXPECT_EQ(reading->current(), 0) << "no wait before the first sentence";
    EXPECT_EQ(rig.clips.requests, QStringList({"s0"}));
    rig.clipEnds();
    // Stepping 299 ms and then 1 ms pins the pause between sentences at 300 ms: the highlight must
    // still be on the old sentence just before and on the next one right after.
    rig.advance(299ms);
    EXPECT_EQ(reading->current(), 0);
    rig.advance(1ms);
    EXPECT_EQ(reading->current(), 1);
    EXPECT_TRUE(reading->sentences()->get(1).value("lit").toBool());
    rig.spokenThen(300ms);
    EXPECT_EQ(reading->current(), 2);
    // The last sentence keeps its highlight through the same pause, although no other sentence
    // follows.
    rig.spokenThen(299ms);
    EXPECT_EQ(reading->current(), 2);
    rig.advance(1ms);
    EXPECT_FALSE(reading->reading()) << "0.3 s after the last sentence";
}

TEST(ReadingTest, StopAndATapOnAnotherSentenceLeaveOnlyTheNewHighlight)
{
    ReadingRig rig;
    auto reading = rig.make();
    reading->toggleReadAlong();
    ASSERT_TRUE(rig.clips.playing());
    reading->toggleReadAlong();
    EXPECT_FALSE(reading->reading()) << "Stop clears the highlight at once";
    EXPECT_FALSE(rig.clips.playing());

    // A tap on a sentence while the read-along waits on a clip: the old job's end must not clear it.
    reading->toggleReadAlong();
    reading->playSentence(2);
    // Lets work queued by the cancelled read-along run now, so a late clearing of the highlight
    // would show in the next check.
    QCoreApplication::processEvents();
    EXPECT_EQ(reading->current(), 2);
    EXPECT_EQ(rig.spoken(), QStringList({"Ich arbeite gern."}));
    rig.clipEnds();
    EXPECT_EQ(reading->current(), 2) << "the cancelled read-along's clip ends without touching it";
    rig.spokenThen(0ms);
    EXPECT_FALSE(reading->reading()) << "its own sentence read, the job lets go";
}

TEST(ReadingTest, TheQuestionsAreNotReadAndAPickClearsTheHighlight)
{
    ReadingRig rig;
    auto reading = rig.make();
    QSignalSpy finished(reading.get(), &ReadingModel::finished);
    EXPECT_EQ(reading->glossary()->count(), 2);
    reading->toQuestions();
    EXPECT_TRUE(reading->showQuestions());
    rig.advance(2s);
    EXPECT_TRUE(rig.spoken().isEmpty()) << "a question is not read aloud";

    reading->playSentence(0);
    EXPECT_TRUE(reading->reading());
    reading->pick(0);
    EXPECT_FALSE(reading->reading()) << "picking ends the highlight";
    // The first question's answer is index 0, so this pick is right and the other option fades.
    EXPECT_EQ(reading->answerState(0), "right");
    EXPECT_EQ(reading->answerState(1), "dimmed");
    rig.advance(300ms);
    EXPECT_EQ(rig.spoken().last(), "Anna");
    rig.spokenThen(0ms);
    EXPECT_TRUE(reading->answerDone());
    reading->next();
    rig.advance(1s);
    // The one spoken text is "Anna", the answer. Sentence 0 was played as a clip, so it does not
    // count here.
    EXPECT_EQ(rig.spoken().size(), 1) << "going on reads nothing";
    // The second question's answer is index 1, so this pick is wrong. The third question's is 0,
    // which makes two of three right at the end.
    reading->pick(0);
    EXPECT_DOUBLE_EQ(reading->nextSeconds(), 2.4);
    reading->next();
    reading->pick(0);
    reading->next();
    EXPECT_TRUE(reading->complete());
    EXPECT_EQ(reading->resultLine(), "2 of 3 right");
    reading->close();
    EXPECT_EQ(finished.count(), 1);
}

TEST(ReadingTest, ATextWithoutQuestionsFinishesAtOnce)
{
    ReadingRig rig;
    // An explicit empty list replaces the default three questions. With nothing to answer, the
    // result counts as all right.
    auto reading = rig.make(readingText({}));
    reading->toQuestions();
    EXPECT_TRUE(reading->complete());
    EXPECT_EQ(reading->resultLine(), "0 of 0 right");
    EXPECT_TRUE(reading->allRight());
}

TEST(ReadingTest, AVoiceThatNeverEndsHoldsASentenceTwelveSeconds)
{
    ReadingRig rig;
    auto reading = rig.make();
    reading->playSentence(1);
    // Checks the limit from both sides: at 12149 ms the sentence is still held, and 41 ms later,
    // at 12190 ms, it has been let go.
    rig.advance(150ms + 12000ms - 1ms);
    EXPECT_TRUE(reading->reading());
    rig.advance(41ms);
    EXPECT_FALSE(reading->reading());
}
