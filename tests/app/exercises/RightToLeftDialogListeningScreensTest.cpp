// A dialog and a listening text of the Persian course: the scene, the speakers' names, the lines,
// the learner's hint, the question and the revealed sentences read from the right, while the
// bubbles keep their sides (the learner's indented from the left, as the interface reads).
#include <gtest/gtest.h>

#include <QQuickItem>

#include "app/exercises/DialogModel.h"
#include "app/exercises/ListeningModel.h"
#include "support/ReadingSide.h"
#include "tests/app/exercises/ExerciseRig.h"
#include "tests/app/exercises/PersianFixtures.h"
#include "tests/support/OffscreenView.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;

namespace {

void expectAtRight(OffscreenView &screen, const QString &shot, const QStringList &names)
{
    const auto [light, dark] = screen.grabBoth(shot);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        QQuickItem *text = screen.item(name);
        ASSERT_TRUE(text && text->isVisible());
        EXPECT_EQ(text->property("effectiveHorizontalAlignment").toInt(), Qt::AlignRight);
        EXPECT_TRUE(inkAtRight(light, text));
        EXPECT_TRUE(inkAtRight(dark, text));
    }
}

} // namespace

TEST(RightToLeftDialogListeningScreens, APersianDialogsLinesReadFromTheRightInBubblesOnTheirSides)
{
    ExerciseRig rig;
    rig.content = std::make_unique<ContentStore>(LearnLanguage::fa);
    DialogModel dialog;
    dialog.open(rig.services(), persian::classmateDialog());
    OffscreenView screen{"rtl"};
    ASSERT_TRUE(screen.show("DialogView", {{"exercise", QVariant::fromValue<QObject *>(&dialog)}}));
    rig.playUntilTheLearnersLine(dialog);
    ASSERT_TRUE(dialog.dockShown());
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.shows("dialog.hint.1"); }));
    expectAtRight(screen, QStringLiteral("dialog-fa"),
                  {"dialog.scene", "dialog.name.0", "dialog.text.0", "dialog.name.1", "dialog.text.1", "dialog.hint.1"});
    // The learner's bubble is indented from the left, the partner's from the right.
    const QRectF partner = sceneBox(screen.item("dialog.line.0"));
    const QRectF learner = sceneBox(screen.item("dialog.line.1"));
    EXPECT_NEAR(learner.left() - partner.left(), 24, 1);
    EXPECT_NEAR(learner.right() - partner.right(), 24, 1);
}

TEST(RightToLeftDialogListeningScreens, APersianListeningTextsQuestionAndSentencesReadFromTheRight)
{
    ExerciseRig rig;
    rig.content = std::make_unique<ContentStore>(LearnLanguage::fa);
    ListeningModel listening;
    listening.open(rig.services(), persian::mariaListening());
    OffscreenView screen{"rtl"};
    ASSERT_TRUE(screen.show("ListeningView", {{"exercise", QVariant::fromValue<QObject *>(&listening)}}));
    listening.toQuestions();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.shows("listening.questionText"); }));
    expectAtRight(screen, QStringLiteral("listening-question-fa"), {"listening.scene", "listening.questionText"});
    // The speaker leads the question from the right.
    const QRectF row = sceneBox(screen.item("listening.question"));
    const QRectF question = sceneBox(screen.item("listening.questionText"));
    EXPECT_GT(row.right() - question.right(), question.left() - row.left());

    listening.pick(1);
    listening.next();
    listening.pick(0);
    listening.next();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.shows("listening.sentence.2"); }));
    expectAtRight(screen, QStringLiteral("listening-done-fa"), {"listening.sentence.0", "listening.sentence.1", "listening.sentence.2"});
}
