// The recall step: the verdict table, the answer revealed and played before Next arms, "Show
// the answer" ending the listen, and the words it ends on.
#include <gtest/gtest.h>

#include "app/lessons/RecallStepModel.h"
#include "tests/app/lessons/StepRig.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;
using Case = RecallVerdict::Case;

// The rows pin the order of the rules: another word beats a wrong article, a wrong article beats
// flagged sounds, and only then is the take right. A flagged take with “die” for a “der” word is
// therefore wrongArticle, and the same article on another word is otherWord.
TEST(RecallVerdictTest, TheFirstRuleThatAppliesDecides)
{
    struct Row {
        SpeakOutcome take;
        // Empty for a word that takes no article; an article said with it is then no fault.
        std::optional<Article> expected;
        // Holds the case, the article heard (set only for wrongArticle) and the number of flagged
        // sounds, which the rows give only for rightFlagged: flagged, fine, flagged, fine counts
        // 2.
        RecallVerdict verdict;
    };
    const Row rows[] = {
        {cleanTake(Article::der), Article::der, {Case::right, std::nullopt}},
        {cleanTake(), Article::der, {Case::right, std::nullopt}},               // no article said: no fault
        {cleanTake(Article::die), std::nullopt, {Case::right, std::nullopt}},   // a word without one
        {flaggedTake(), Article::der, {Case::rightFlagged, std::nullopt, 1}},
        {take({PhonemeScoring::Verdict::flagged, PhonemeScoring::Verdict::fine, PhonemeScoring::Verdict::flagged,
               PhonemeScoring::Verdict::fine}),
         Article::der, {Case::rightFlagged, std::nullopt, 2}},
        {cleanTake(Article::die), Article::der, {Case::wrongArticle, Article::die}},
        {flaggedTake(Article::die), Article::der, {Case::wrongArticle, Article::die}},
        {take({PhonemeScoring::Verdict::flagged}, Article::die, true), Article::der, {Case::otherWord, std::nullopt}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(RecallVerdict::decide(row.take, row.expected), row.verdict);
    // The line needs both articles: the expected one and the word come in as arguments, the one
    // heard is kept in the verdict.
    EXPECT_EQ(RecallVerdict({Case::wrongArticle, Article::die}).line(Article::der, "Tisch"),
              "It is “der Tisch”, not “die”.");
    EXPECT_EQ(RecallVerdict({Case::rightFlagged, std::nullopt, 1}).line(Article::der, "Tisch"), "Right! One sound stood out.");
    EXPECT_EQ(RecallVerdict({Case::rightFlagged, std::nullopt, 2}).line(Article::der, "Tisch"), "Right! Two sounds stood out.");
}

// Follows two words through the step: a right take on a noun, then another word said for a verb.
// The delay before the step goes on depends on the verdict, 1.4 seconds when right and 2.6 when
// not, which leaves longer to take in the answer.
TEST(RecallStepTest, ARightTakeRevealsAndPlaysTheWordThenArmsNextForShort)
{
    StepRig rig;
    RecallStepModel step(rig.stepServices(), {"Tisch", "essen"}, rig.countDone());
    step.appear();
    EXPECT_EQ(step.prompt(), "table");
    // The microphone is asked only some time after the prompt appears, so the clock has to move
    // before a request can be read.
    rig.advance(700ms);
    ASSERT_TRUE(step.mic().lastRequest());
    EXPECT_EQ(step.mic().lastRequest()->article, Article::der);

    step.handleOutcome(cleanTake(Article::der));
    EXPECT_EQ(step.verdictValue(), RecallStepModel::Verdict::Right);
    EXPECT_EQ(step.verdictLine(), "Right, and it sounded clear!");
    EXPECT_TRUE(step.hasPhones());
    EXPECT_DOUBLE_EQ(step.advanceSeconds(), 1.4);
    ASSERT_EQ(rig.wordsSpoken(), 1u);
    EXPECT_EQ(rig.synth().spoken()[0].text, "der Tisch");
    // The verdict alone does not arm Next; the end of the spoken answer does.
    EXPECT_FALSE(step.armed());
    rig.wordPlayed();
    EXPECT_TRUE(step.armed());

    step.advance();
    EXPECT_EQ(step.prompt(), "to eat");
    // The last argument marks the take as another word, which decides the verdict whatever its
    // sounds were.
    step.handleOutcome(take({PhonemeScoring::Verdict::flagged}, std::nullopt, true));
    EXPECT_EQ(step.verdictValue(), RecallStepModel::Verdict::OtherWord);
    EXPECT_DOUBLE_EQ(step.advanceSeconds(), 2.6);
    EXPECT_EQ(rig.synth().spoken().back().text, "essen") << "the word as listed";
    // Next is taken here before the answer has finished playing. As this was the last word, the
    // step reports done, once.
    step.advance();
    EXPECT_EQ(rig.done, 1);
}

// Showing the answer counts as a verdict of its own, OtherWord, but without phones since no take
// was judged. A take still under way when the listen ends may arrive afterwards, and it must not
// overwrite that verdict.
TEST(RecallStepTest, ShowTheAnswerStopsListeningAndALateTakeKeepsTheVerdict)
{
    StepRig rig;
    RecallStepModel step(rig.stepServices(), {"Tisch", "Haus"}, rig.countDone());
    step.appear();
    rig.advance(700ms);
    // The session reaches listening through the event loop, so this polls for up to five seconds;
    // showing the answer earlier would not test that a running listen stops.
    ASSERT_TRUE(QTest::qWaitFor([&] { return step.mic().check().state() == SpeakCheckState::listening; }, 5000));

    step.showAnswer();
    EXPECT_NE(step.mic().check().state(), SpeakCheckState::listening);
    EXPECT_EQ(step.verdictValue(), RecallStepModel::Verdict::OtherWord);
    EXPECT_FALSE(step.hasPhones());
    EXPECT_EQ(rig.synth().spoken().back().text, "der Tisch");
    step.handleOutcome(cleanTake(Article::der));
    EXPECT_EQ(step.verdictValue(), RecallStepModel::Verdict::OtherWord);

    // Next before the answer has sounded: its end arms nothing later.
    step.advance();
    // This ends the playback of “der Tisch” while the step is already on “Haus”. The extra second
    // lets a late timer fire, so an arming meant for the old word would show up on the new one.
    rig.finishWord();
    rig.advance(1s);
    EXPECT_FALSE(step.armed());
    EXPECT_EQ(step.verdictValue(), RecallStepModel::Verdict::None);
}

// A default outcome has no phones, so there is nothing to judge: the answer stays hidden, the
// session stops, and the step stays on the word so that a later take is judged as usual.
TEST(RecallStepTest, ATakeWithoutPhonesGivesNoVerdictAndTheWordCanStillBeSaid)
{
    StepRig rig;
    RecallStepModel step(rig.stepServices(), {"Tisch"}, rig.countDone());
    step.appear();
    rig.advance(700ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return step.mic().check().state() == SpeakCheckState::listening; }, 5000));

    step.handleOutcome(SpeakOutcome{});
    EXPECT_EQ(step.verdictValue(), RecallStepModel::Verdict::None);
    EXPECT_EQ(step.verdictLine(), "");
    EXPECT_EQ(rig.wordsSpoken(), 0u) << "nothing revealed";
    EXPECT_NE(step.mic().check().state(), SpeakCheckState::listening) << "not assessed: the session stops";

    step.handleOutcome(cleanTake(Article::der));
    EXPECT_EQ(step.verdictValue(), RecallStepModel::Verdict::Right);
}

// An empty word list ends the step inside appear(). The calls after it have no word to work on and
// must not report done a second time, which would move the lesson on twice.
TEST(RecallStepTest, WithoutWordsItEndsAtOnce)
{
    StepRig rig;
    RecallStepModel step(rig.stepServices(), {}, rig.countDone());
    step.appear();
    EXPECT_EQ(rig.done, 1);
    step.showAnswer();
    step.advance();
    EXPECT_EQ(rig.done, 1);
}
