// The lesson steps' microphone docks: the key listens again for the step's word after nothing
// was heard, the held key captures a take for the step in hold mode, the microphone shows only
// while a step asks, the error card's retry reaches the session, and a take's flagged sounds
// say what was heard instead.
#include <gtest/gtest.h>

#include <QMetaObject>

#include "app/foundation/settings/AppSettings.h"
#include "app/lessons/ArticleStepModel.h"
#include "app/lessons/LearnCardsModel.h"
#include "app/lessons/ListenChooseModel.h"
#include "app/lessons/RecallStepModel.h"
#include "app/speech/SpeechSettings.h"
#include "app/speech/views/SoundRowModel.h"
#include "tests/app/lessons/StepRig.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;
using State = SpeakCheckState;
using Verdict = PhonemeScoring::Verdict;

namespace {

// "a" heard as "e" between two clean sounds.
SpeakOutcome takeWithASwappedSound()
{
    SpeakOutcome outcome = take({Verdict::fine, Verdict::flagged, Verdict::fine});
    outcome.phones[0].phoneClass = "n";
    outcome.phones[2].phoneClass = "s";
    outcome.phones[1].competitor = "e";
    return outcome;
}

// The heard lines of a sound row, in cell order (empty ones left out).
QStringList heardLines(const SoundRowModel &row)
{
    QStringList lines;
    for (const QVariantMap &cell : const_cast<SoundRowModel &>(row).cells()->rows())
        if (const QString heard = cell.value("heard").toString(); !heard.isEmpty())
            lines << heard;
    return lines;
}

} // namespace

TEST(StepMicDockTest, AfterNothingWasHeardTheKeyListensAgainForTheStepsWord)
{
    StepRig rig;
    RecallStepModel step(rig.stepServices(), {"Tisch"}, rig.countDone());
    step.appear();
    rig.advance(700ms);
    ASSERT_EQ(step.mic().check().state(), State::listening);
    rig.silence();
    rig.silence();
    ASSERT_EQ(step.mic().note(), LessonMic::nothingHeardNote());
    ASSERT_NE(step.mic().check().state(), State::listening);

    step.dock()->listen();
    EXPECT_EQ(step.mic().check().state(), State::listening);
    ASSERT_TRUE(step.mic().lastRequest());
    EXPECT_EQ(step.mic().lastRequest()->word, "Tisch");
    EXPECT_EQ(step.mic().lastRequest()->article, Article::der) << "the check hears the article too";
    // A second tap, once the key has shown listening for a moment, pauses.
    rig.advance(LessonMic::kTapGrace);
    step.dock()->listen();
    EXPECT_EQ(step.mic().note(), LessonMic::pausedNote());
}

TEST(StepMicDockTest, InHoldModeTheHeldKeyCapturesATakeForTheStep)
{
    StepRig rig;
    rig.env.settings().setValue(SpeechSettings::kAutoListenKey, false);
    LearnCardsModel cards({rig.stepServices(), nullptr, nullptr}, {"nass"}, false, rig.countDone());
    cards.appear();
    rig.wordPlayed();
    EXPECT_NE(cards.mic().check().state(), State::listening) << "hold mode never listens by itself";

    cards.dock()->press();
    EXPECT_EQ(cards.mic().check().state(), State::listening);
    // The gate judges a held take as any other: the room around the word tells speech from noise.
    rig.feed(kRoom, 0.3);
    rig.feed(kSpeech, 0.6);
    rig.feed(kRoom, 0.3);
    cards.dock()->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cards.mic().check().state() != State::assessing; }, 10000));
    settle();
    EXPECT_EQ(rig.assessments.seen(), std::vector<std::string>{"nass"});
    ASSERT_TRUE(cards.resultShown());
    EXPECT_FALSE(cards.resultFlagged());
    EXPECT_TRUE(cards.advancing());
    EXPECT_EQ(cards.sounds()->phones().size(), 3u) << "the sound row shows the take";
}

TEST(StepMicDockTest, TheMicrophoneShowsOnlyWhileAStepAsksForSpeech)
{
    StepRig rig;
    LearnCardsModel speaking({rig.stepServices(), nullptr, nullptr}, {"Tisch"}, false, rig.countDone());
    LearnCardsModel silent({rig.stepServices(), nullptr, nullptr}, {"Tisch"}, true, rig.countDone());
    EXPECT_TRUE(speaking.dock()->showsMic());
    EXPECT_FALSE(silent.dock()->showsMic());

    ListenChooseModel listen(rig.stepServices(), {"Tisch", "Haus"}, rig.countDone());
    listen.start();
    EXPECT_FALSE(listen.dock()->showsMic()) << "it only carries Next";

    ArticleStepModel article(rig.stepServices(), {"Tisch", "Haus"}, rig.countDone());
    article.appear();
    EXPECT_TRUE(article.dock()->showsMic());
    article.pickName("der");
    EXPECT_FALSE(article.dock()->showsMic());
    article.advance();
    EXPECT_TRUE(article.dock()->showsMic()) << "the next word asks again";

    RecallStepModel recall(rig.stepServices(), {"Tisch", "Haus"}, rig.countDone());
    recall.appear();
    EXPECT_TRUE(recall.dock()->showsMic());
    recall.handleOutcome(cleanTake(Article::der));
    EXPECT_FALSE(recall.dock()->showsMic());
    // A tap that reaches a hidden key starts nothing.
    recall.dock()->listen();
    EXPECT_NE(recall.mic().check().state(), State::listening);
    recall.advance();
    EXPECT_TRUE(recall.dock()->showsMic());
}

TEST(StepMicDockTest, TheErrorCardsRetryReachesTheSession)
{
    StepRig rig;
    rig.input->startError = AudioInputError("QAudio", 1);
    RecallStepModel step(rig.stepServices(), {"Tisch"}, rig.countDone());
    step.appear();
    rig.advance(700ms);
    settle();
    ASSERT_EQ(step.mic().check().state(), State::micFailed);

    // The card calls it by name, as QML does.
    rig.input->startError.reset();
    ASSERT_TRUE(QMetaObject::invokeMethod(&step.mic(), "retry"));
    settle();
    EXPECT_EQ(step.mic().check().state(), State::listening);
    EXPECT_EQ(step.mic().lastRequest()->word, "Tisch");
}

TEST(StepMicDockTest, AFlaggedTakeSaysWhichSoundWasHeardInstead)
{
    StepRig rig;
    LearnCardsModel cards({rig.stepServices(), nullptr, nullptr}, {"Tisch", "Haus"}, false, rig.countDone());
    cards.appear();
    cards.handleOutcome(takeWithASwappedSound());
    ASSERT_TRUE(cards.resultFlagged());
    EXPECT_EQ(heardLines(*cards.sounds()), QStringList{"a → e"});
    EXPECT_EQ(cards.sounds()->word(), "Tisch");
    cards.next();
    EXPECT_TRUE(cards.sounds()->phones().empty()) << "a new card starts without sounds";

    RecallStepModel recall(rig.stepServices(), {"Tisch", "Haus"}, rig.countDone());
    recall.appear();
    recall.handleOutcome(takeWithASwappedSound());
    EXPECT_EQ(recall.verdictValue(), RecallStepModel::Verdict::RightFlagged);
    EXPECT_EQ(heardLines(*recall.sounds()), QStringList{"a → e"});
    recall.advance();
    EXPECT_TRUE(heardLines(*recall.sounds()).isEmpty());
    recall.showAnswer();
    EXPECT_TRUE(recall.sounds()->phones().empty()) << "a shown answer has no take";
}

TEST(StepMicDockTest, ASpokenPhraseShowsItsSoundsWordByWord)
{
    StepRig rig;
    LearnCardsModel cards({rig.stepServices(), nullptr, nullptr}, {"jetzt in"}, false, rig.countDone());
    cards.appear();
    // "jetzt in": j e ts t | i n. Cut as one run the t would open the second cell.
    SpeakOutcome outcome = take({Verdict::fine, Verdict::fine, Verdict::fine, Verdict::fine, Verdict::fine, Verdict::fine});
    const char *classes[] = {"j", "e", "ts", "t", "i", "n"};
    for (std::size_t i = 0; i < outcome.phones.size(); ++i)
        outcome.phones[i].phoneClass = classes[i];
    outcome.wordStarts = {0, 4};
    cards.handleOutcome(outcome);
    QStringList texts;
    for (const QVariantMap &cell : cards.sounds()->cells()->rows())
        texts << cell.value("text").toString();
    EXPECT_EQ(texts, (QStringList{"jetzt", "in"}));
}

TEST(StepMicDockTest, TheResultLineCountsTheSoundsThatStoodOut)
{
    StepRig rig;
    LearnCardsModel cards({rig.stepServices(), nullptr, nullptr}, {"Tisch", "Haus"}, false, rig.countDone());
    cards.appear();
    cards.handleOutcome(take({Verdict::flagged, Verdict::fine, Verdict::flagged, Verdict::fine, Verdict::fine}));
    ASSERT_TRUE(cards.resultFlagged());
    EXPECT_EQ(cards.resultLabel(), "Two sounds stood out. Listen again and repeat.");
    cards.next();
    cards.handleOutcome(flaggedTake());
    EXPECT_EQ(cards.resultLabel(), "One sound stood out. Listen again and repeat.");
}
