// The article step: a tap or a spoken article as the choice, the right answer spoken back after
// 0.25 s and Next armed after it, a take without a clear article, and the words it skips or ends on.
#include <gtest/gtest.h>

#include "app/foundation/settings/AppSettings.h"
#include "app/lessons/ArticleStepModel.h"
#include "app/speech/SpeechSettings.h"
#include "tests/app/lessons/StepRig.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;

// Follows a wrong answer from start to end. The short steps of 599 + 1 ms and 249 + 1 ms pin both
// delays to the millisecond: nothing may happen just before the time, and it must have happened at
// it.
TEST(ArticleStepTest, SayingDerHausIsWrongAndDasHausIsSpokenBackThenNextArmsForLonger)
{
    StepRig rig;
    ArticleStepModel step(rig.stepServices(), {"Haus", "Tisch"}, rig.countDone());
    step.appear();
    ASSERT_EQ(step.spelling(), "Haus");
    rig.advance(599ms);
    EXPECT_NE(step.mic().check().state(), SpeakCheckState::listening) << "listens after 0.6 s";
    rig.advance(1ms);
    ASSERT_TRUE(step.mic().lastRequest());
    // The request carries the article that would be right, so the take can be judged against
    // "das".
    EXPECT_EQ(step.mic().lastRequest()->article, Article::das);

    // A spoken article counts as the choice just as a tap does: the one picked is marked wrong,
    // the right one is shown, and the third is dimmed.
    step.handleOutcome(cleanTake(Article::der));
    EXPECT_EQ(step.pickedName(), "der");
    EXPECT_FALSE(step.pickedRight());
    EXPECT_EQ(step.buttonState("der"), "wrong");
    EXPECT_EQ(step.buttonState("das"), "right");
    EXPECT_EQ(step.buttonState("die"), "dimmed");
    EXPECT_EQ(step.correctionLine(), "It is “das Haus”.");
    // A wrong answer stays for 2.2 s, a right one for 1.4 s, which leaves time to read the
    // correction.
    EXPECT_DOUBLE_EQ(step.advanceSeconds(), 2.2);

    rig.advance(249ms);
    EXPECT_EQ(rig.wordsSpoken(), 0u) << "spoken back after 0.25 s";
    rig.advance(1ms);
    ASSERT_EQ(rig.wordsSpoken(), 1u);
    EXPECT_EQ(rig.synth().spoken()[0].text, "das Haus");
    // Starting to speak is not enough; Next is armed only when the word has been played to its
    // end.
    EXPECT_FALSE(step.spokenDone());
    rig.wordPlayed();
    EXPECT_TRUE(step.spokenDone());

    // A later tap changes nothing.
    step.pickName("das");
    EXPECT_EQ(step.pickedName(), "der");
}

// Leaves the first word while its answer is still being spoken. The end of that speech arrives
// when the step is already on "Haus", and it must not arm Next for a word that has no answer yet.
TEST(ArticleStepTest, ARightTapArmsForShortAndNextBeforeTheAnswerEndsDoesNotArmTheNextWord)
{
    StepRig rig;
    ArticleStepModel step(rig.stepServices(), {"Tisch", "Haus"}, rig.countDone());
    step.appear();
    step.pickName("der");
    EXPECT_TRUE(step.pickedRight());
    EXPECT_EQ(step.buttonState("der"), "right");
    EXPECT_DOUBLE_EQ(step.advanceSeconds(), 1.4);
    rig.advance(250ms);
    ASSERT_EQ(rig.wordsSpoken(), 1u);
    step.advance();
    EXPECT_EQ(step.spelling(), "Haus");
    rig.finishWord();
    rig.advance(1s);
    EXPECT_FALSE(step.spokenDone()) << "the old answer's end arms nothing";
    EXPECT_EQ(step.pickedName(), "");
}

TEST(ArticleStepTest, ATakeWithoutAClearArticleListensAgainOnceAfterEightTenths)
{
    StepRig rig;
    ArticleStepModel step(rig.stepServices(), {"Haus"}, rig.countDone());
    step.appear();
    rig.advance(600ms);
    // A clean take in which no article was recognised picks nothing, so the word stays open for
    // another try.
    step.handleOutcome(cleanTake());
    EXPECT_TRUE(step.heardUnsure());
    EXPECT_EQ(step.pickedName(), "");
    EXPECT_NE(step.mic().check().state(), SpeakCheckState::listening);
    rig.advance(800ms);
    // The microphone starts listening again through the event loop, so moving the rig's time on by
    // 0.8 s is not enough by itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return step.mic().check().state() == SpeakCheckState::listening; }, 5000));
    step.handleOutcome(cleanTake());
    // The second unclear take brings up the note asking for the article, where the first led to
    // another try.
    EXPECT_EQ(step.mic().note(), LessonMic::articleNote());
}

TEST(ArticleStepTest, WithoutWordsItEndsAtOnceAndAWordThatLostItsArticleIsSkipped)
{
    StepRig rig;
    ArticleStepModel none(rig.stepServices(), {}, rig.countDone());
    none.appear();
    // An empty list reports done from appear() itself, without any tap.
    EXPECT_EQ(rig.done, 1);

    // "essen" has no article (any more): the step goes past it by itself.
    ArticleStepModel step(rig.stepServices(), {"essen", "Haus", "essen"}, rig.countDone());
    step.appear();
    EXPECT_EQ(step.spelling(), "Haus");
    // The index is the place in the list as given, skipped words included.
    EXPECT_EQ(step.index(), 1);
    step.pickName("das");
    // One call finishes the step: after "Haus" only the second "essen" is left, and it is skipped
    // as well. The rig's counter is shared with the empty step above, hence 2.
    step.advance();
    EXPECT_TRUE(step.finished());
    EXPECT_EQ(rig.done, 2);
}

TEST(ArticleStepTest, InHandModeNothingListensByItself)
{
    StepRig rig;
    // Set before the step is made, so it starts out with automatic listening off.
    rig.env.settings().setValue(SpeechSettings::kAutoListenKey, false);
    ArticleStepModel step(rig.stepServices(), {"Haus"}, rig.countDone());
    step.appear();
    // Well past the 0.6 s after which the step would otherwise listen, so a missing request means
    // that none was planned.
    rig.advance(2s);
    EXPECT_FALSE(step.mic().lastRequest());
    step.handleOutcome(cleanTake());
    EXPECT_TRUE(step.heardUnsure());
    EXPECT_EQ(step.mic().note(), "");
}
