// The listening exercise: the hidden reading with its progress, "Play again", the questions read
// aloud, picks and the right option read after them, the finish with the text revealed, a text
// without questions, and the voice's cap.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/exercises/ListeningModel.h"
#include "tests/app/exercises/ExerciseRig.h"
#include "tests/app/exercises/TextFixtures.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;

namespace {

// Gives clips to the first sentence and the first question; the rest falls to the system voice, so
// one pass through the text covers both ways of reading.
struct ListeningRig : ExerciseRig {
    ListeningRig() { clips.available = {"s0", "q0"}; }
    std::unique_ptr<ListeningModel> make(const ListeningText &text = listeningText())
    {
        auto model = std::make_unique<ListeningModel>();
        model->open(services(), text);
        return model;
    }
    // The whole text heard: the clip of the first sentence, then two by the system voice.
    void hearAll(ListeningModel &listening)
    {
        // The steps follow the reading: 0.3 s before the first sentence, then 0.35 s after each
        // one. A voice's end can be reported just once its sentence has begun, so the order must
        // stay.
        listening.playAll();
        advance(300ms);
        clipEnds();
        advance(350ms);
        spokenThen(350ms);
        spokenThen(350ms);
    }
};

} // namespace

TEST(ListeningTest, TheTextIsHeardSentenceBySentenceThenTheQuestionsArm)
{
    ListeningRig rig;
    auto listening = rig.make();
    listening->playAll();
    EXPECT_FALSE(listening->questionsArmed());
    rig.advance(299ms);
    EXPECT_TRUE(rig.clips.requests.isEmpty());
    rig.advance(1ms);
    EXPECT_EQ(rig.clips.requests, QStringList({"s0"}));
    // A sentence counts when it has been heard to the end, not when it starts.
    EXPECT_EQ(listening->spokenCount(), 0);
    rig.clipEnds();
    EXPECT_EQ(listening->spokenCount(), 1);
    EXPECT_TRUE(listening->sentences()->get(0).value("lit").toBool());
    rig.advance(350ms);
    EXPECT_EQ(rig.spoken(), QStringList({"Ich wohne in Berlin."}));
    rig.spokenThen(350ms);
    rig.spokenThen(0ms);
    EXPECT_EQ(listening->spokenCount(), 3);
    EXPECT_TRUE(listening->questionsArmed());
    EXPECT_DOUBLE_EQ(listening->questionsSeconds(), 1.4);
}

TEST(ListeningTest, PlayAgainStartsOverAndTheOldPassWritesNothing)
{
    ListeningRig rig;
    auto listening = rig.make();
    listening->playAll();
    rig.advance(300ms);
    rig.clipEnds();
    // Starts the second sentence, so "Play again" cuts in while the voice is speaking.
    rig.advance(350ms);
    listening->playAll();
    EXPECT_EQ(listening->spokenCount(), 0);
    rig.spokenThen(0ms);
    EXPECT_EQ(listening->spokenCount(), 0) << "the cancelled pass never writes its count";
    // The new pass has its own 0.3 s lead and begins with the first clip again.
    rig.advance(300ms);
    EXPECT_EQ(rig.clips.requests.last(), "s0");
}

TEST(ListeningTest, QuestionsAreReadAndAPickReadsTheRightOption)
{
    ListeningRig rig;
    auto listening = rig.make();
    QSignalSpy finished(listening.get(), &ListeningModel::finished);
    listening->playAll();
    rig.advance(300ms);
    // Leaves while the first sentence is still playing. The questions can be opened before they
    // are armed.
    listening->toQuestions();
    EXPECT_TRUE(listening->listened());
    EXPECT_EQ(listening->questionCaption(), "Question 1 of 3");
    rig.advance(249ms);
    EXPECT_EQ(rig.clips.requests, QStringList({"s0"})) << "no further sentence is read";
    rig.advance(1ms);
    EXPECT_EQ(rig.clips.requests.last(), "q0") << "the question 0.25 s in";

    // Wrong on purpose, since option 0 is right. The second tap comes too late to change it.
    listening->pick(1);
    listening->pick(0);
    EXPECT_EQ(listening->pickedOption(), 1);
    EXPECT_FALSE(listening->pickedRight());
    EXPECT_EQ(listening->answerState(1), "wrong");
    EXPECT_EQ(listening->answerState(0), "right");
    EXPECT_DOUBLE_EQ(listening->nextSeconds(), 2.4);
    // The right option is read 0.3 s after the pick, and the answer is done when that reading
    // ends.
    rig.advance(300ms);
    EXPECT_EQ(rig.spoken().last(), "Anna") << "the right option by the system voice";
    EXPECT_FALSE(listening->answerDone());
    rig.spokenThen(0ms);
    EXPECT_TRUE(listening->answerDone());

    listening->next();
    rig.advance(250ms);
    EXPECT_EQ(rig.spoken().last(), "Wo wohnt sie?");
    listening->pick(1);
    EXPECT_DOUBLE_EQ(listening->nextSeconds(), 1.2);
    // Goes on before the right option has been read, which `next` allows.
    listening->next();
    listening->pick(0);
    listening->next();
    EXPECT_TRUE(listening->complete());
    EXPECT_TRUE(listening->reveal());
    // The first question was missed and the other two were right, giving 2 of 3.
    EXPECT_EQ(listening->resultLine(), "2 of 3 right");
    EXPECT_FALSE(listening->allRight());
    // With the text revealed a tapped sentence is read at once, without the lead of a full pass.
    listening->playSentence(1);
    EXPECT_EQ(rig.spoken().last(), "Ich wohne in Berlin.");
    listening->close();
    EXPECT_EQ(finished.count(), 1);
}

TEST(ListeningTest, ATextWithoutQuestionsFinishesWhenTheLearnerGoesOn)
{
    ListeningRig rig;
    auto listening = rig.make(listeningText({}));
    rig.hearAll(*listening);
    // Hearing the whole text does not complete the exercise; going on to the questions does, as
    // there are none to ask.
    listening->toQuestions();
    EXPECT_TRUE(listening->complete());
    EXPECT_TRUE(listening->reveal());
    EXPECT_EQ(listening->resultLine(), "0 of 0 right");
}

TEST(ListeningTest, ATextWithoutSentencesArmsTheQuestionsAtOnce)
{
    ListeningRig rig;
    ListeningText text = listeningText();
    // The questions stay, so this is about an empty reading alone. No time is advanced: `playAll`
    // itself has to arm them.
    text.sentences.clear();
    auto listening = rig.make(text);
    listening->playAll();
    EXPECT_TRUE(listening->questionsArmed());
}

TEST(ListeningTest, AVoiceThatNeverEndsHoldsASentenceTenSeconds)
{
    ListeningRig rig;
    auto listening = rig.make();
    listening->playAll();
    rig.advance(300ms);
    rig.clipEnds();
    // After the first clip the second sentence starts 0.35 s later and its voice is never reported
    // as over. The sum is 10500 ms, checked one millisecond before; the next step ends at 10540
    // ms, which leaves 40 ms for the count to move on.
    rig.advance(350ms + 150ms + 10000ms - 1ms);
    EXPECT_EQ(listening->spokenCount(), 1);
    rig.advance(41ms);
    EXPECT_EQ(listening->spokenCount(), 2);
}
