// Listen and choose: the options offered (at most three, the right one among them, never the
// word itself as a distractor, meanings told apart by text), the marking after a pick, and the
// way through the words to the end.
#include <gtest/gtest.h>

#include <algorithm>

#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include "app/foundation/files/AppPaths.h"
#include "app/lessons/ListenChooseModel.h"
#include "tests/app/lessons/StepRig.h"

using namespace quendal;
using namespace quendal::testing;

TEST(ListenChooseTest, OffersAtMostThreeOptionsWithTheRightOneAndLessonDistractors)
{
    struct Case {
        QStringList words;
        int options;
    };
    const Case cases[] = {
        {{"Tisch"}, 1},
        {{"Tisch", "Haus"}, 2},
        {{"Tisch", "Haus", "Lampe", "essen"}, 3},
        {{"Haus", "Haus", "Lampe"}, 2}, // a repeated word is not its own distractor
    };
    for (const Case &c : cases) {
        StepRig rig;
        ListenChooseModel step(rig.stepServices(), c.words, rig.countDone());
        step.start();
        const QStringList options = step.options();
        EXPECT_EQ(options.size(), c.options) << c.words.join(",").toStdString();
        EXPECT_TRUE(options.contains(step.meaning(step.word())));
        EXPECT_EQ(options.count(step.meaning(step.word())), 1);
        QStringList meanings;
        for (const QString &w : c.words)
            meanings.append(step.meaning(w));
        for (const QString &option : options)
            EXPECT_TRUE(meanings.contains(option)) << option.toStdString();
        EXPECT_EQ(rig.synth().spoken().back().text, step.word()) << "the word is played";
    }
}

TEST(ListenChooseTest, APickMarksTheOptionsAndTwoWordsWithOneMeaningBothCountAsRight)
{
    StepRig rig;
    // Tisch and Bahn share the meaning "table".
    ListenChooseModel step(rig.stepServices(), {"Tisch", "Bahn", "Haus"}, rig.countDone());
    step.start();
    ASSERT_EQ(step.word(), "Tisch");
    ASSERT_EQ(step.options().size(), 3);
    EXPECT_EQ(step.optionState("table"), "idle");

    step.pick("house");
    EXPECT_TRUE(step.picked());
    EXPECT_FALSE(step.pickedRight());
    EXPECT_EQ(step.optionState("house"), "wrong");
    EXPECT_EQ(step.optionState("table"), "right");
    step.pick("table");
    EXPECT_FALSE(step.pickedRight()) << "a second pick changes nothing";
    EXPECT_DOUBLE_EQ(step.advanceSeconds(), 1.4);

    step.next();
    ASSERT_EQ(step.word(), "Bahn");
    step.pick("table");
    EXPECT_TRUE(step.pickedRight());
    EXPECT_EQ(step.optionState("house"), "dimmed");
}

TEST(ListenChooseTest, GoesThroughEveryWordOnceAndEndsAfterTheLast)
{
    StepRig rig;
    ListenChooseModel step(rig.stepServices(), {"Tisch", "Haus"}, rig.countDone());
    step.start();
    step.next();
    step.start(); // coming back on screen keeps the place
    EXPECT_EQ(step.index(), 1);
    EXPECT_EQ(rig.done, 0);
    step.next();
    EXPECT_TRUE(step.finished());
    EXPECT_EQ(rig.done, 1);
    step.next();
    step.playWord();
    EXPECT_EQ(rig.done, 1);

    StepRig empty;
    ListenChooseModel none(empty.stepServices(), {}, empty.countDone());
    none.start();
    EXPECT_EQ(empty.done, 1);
    EXPECT_TRUE(none.options().isEmpty());
}

// Translations that arrive while a word is asked (a native language chosen, or loaded late)
// replace the glosses in the options, and the right one still counts as right.
TEST(ListenChooseTest, OptionsFollowTranslationsThatArriveWhileAWordIsAsked)
{
    StepRig rig;
    ListenChooseModel step(rig.stepServices(), {"Tisch", "Haus"}, rig.countDone());
    step.start();
    ASSERT_EQ(step.word(), "Tisch");
    ASSERT_TRUE(step.options().contains("table"));

    QSignalSpy changed(&step, &ListenChooseModel::pickedChanged);
    ASSERT_TRUE(TempAppEnvironment::writeFileAt(AppPaths::resourcePath("vocab_tr.json"),
                                                R"({"Tisch": ["masa"], "Haus": ["ev"]})"));
    rig.vocabulary->setNativeLanguage("tr");
    ASSERT_TRUE(QTest::qWaitFor([&] { return step.meaning("Tisch") == "masa"; }, 5000));
    EXPECT_GE(changed.count(), 1) << "the options' texts were not announced again";
    const QStringList options = step.options();
    EXPECT_EQ(QSet<QString>(options.begin(), options.end()), (QSet<QString>{"masa", "ev"}));

    step.pick("masa");
    EXPECT_TRUE(step.pickedRight());
    EXPECT_EQ(step.optionState("masa"), "right");
    EXPECT_EQ(step.optionState("ev"), "dimmed");
}
