// The speaking steps of a lesson drawn offscreen in a 360-point window, as the learner meets
// them: the microphone key in the dock, "Try again" on the microphone's error card reaching the
// session without a QML error, the flagged sound named under the take, and every text inside
// the window. Frames of each state go to the test output folder.
#include <gtest/gtest.h>

#include <QQuickItem>

#include <memory>

#include "app/lessons/ArticleStepModel.h"
#include "app/lessons/LearnCardsModel.h"
#include "app/lessons/RecallStepModel.h"
#include "tests/app/lessons/StepRig.h"
#include "tests/support/OffscreenView.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;
using State = SpeakCheckState;

namespace {

constexpr QSize kNarrow{360, 720};

QQuickItem *firstVisible(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name && root->isVisible())
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = firstVisible(child, name))
            return found;
    return nullptr;
}

// Visible texts that are cut short or reach past the window's sides.
void collectOverflow(QQuickItem *item, qreal windowWidth, QStringList &out)
{
    if (!item->isVisible())
        return;
    if (QString(item->metaObject()->className()).startsWith("QQuickText") && !item->property("text").toString().isEmpty()) {
        const qreal content = item->property("contentWidth").toReal();
        const int align = item->property("horizontalAlignment").toInt();
        const qreal slack = item->width() - content;
        const qreal offset = align == Qt::AlignRight ? slack : align == Qt::AlignHCenter ? slack / 2 : 0;
        const qreal left = item->mapToScene(QPointF(offset, 0)).x();
        if (item->property("truncated").toBool() || left < -0.5 || left + content > windowWidth + 0.5)
            out << QStringLiteral("%1 (%2 … %3)").arg(item->property("text").toString()).arg(left).arg(left + content);
    }
    for (QQuickItem *child : item->childItems())
        collectOverflow(child, windowWidth, out);
}

// Read after a frame has been drawn, so that the layout has settled.
QStringList overflowing(OffscreenView &screen)
{
    QStringList out;
    collectOverflow(screen.window.contentItem(), screen.window.width(), out);
    return out;
}

void click(OffscreenView &screen, QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&screen.window, Qt::LeftButton, {}, centre.toPoint());
}

// "A" heard as "e" between two clean sounds.
SpeakOutcome swappedSoundTake()
{
    using Verdict = PhonemeScoring::Verdict;
    SpeakOutcome outcome = take({Verdict::fine, Verdict::flagged, Verdict::fine});
    outcome.phones[0].phoneClass = "n";
    outcome.phones[2].phoneClass = "s";
    outcome.phones[1].competitor = "e";
    return outcome;
}

// The step's listen failed to start the microphone: the error card shows with "Try again",
// which (the microphone free again) has the session listen for the step's word.
void expectTryAgainListens(OffscreenView &screen, StepRig &rig, LessonMic &mic, const QString &frame)
{
    ASSERT_EQ(mic.check().state(), State::micFailed) << frame.toStdString();
    QQuickItem *key = screen.item("mic.key");
    ASSERT_TRUE(key) << frame.toStdString();
    EXPECT_TRUE(key->isVisible()) << frame.toStdString();
    QQuickItem *tryAgain = firstVisible(screen.window.contentItem(), "error.action.retry");
    ASSERT_TRUE(tryAgain) << frame.toStdString();
    screen.grabBoth(frame + "-mic-error");
    EXPECT_EQ(overflowing(screen).join(" | ").toStdString(), "") << frame.toStdString();

    rig.input->startError.reset();
    click(screen, tryAgain);
    settle();
    EXPECT_EQ(mic.check().state(), State::listening) << frame.toStdString();
}

// The flagged sound is named under the take: "a" heard as "e".
void expectHeardLine(OffscreenView &screen)
{
    QQuickItem *heard = firstVisible(screen.window.contentItem(), "soundRow.heard");
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->property("text").toString(), "a → e");
}

// A step's view in the narrow window, its microphone failing to start until a test frees it.
struct StepScreen {
    StepScreen() { rig.input->startError = AudioInputError("QAudio", 1); }

    // Draws the frame, then: every text inside the window.
    void expectClean(const QString &frame)
    {
        screen.grabBoth(frame);
        EXPECT_EQ(overflowing(screen).join(" | ").toStdString(), "") << frame.toStdString();
    }

    // Keeps the step the view shows: it goes after its view, as a lesson's steps do (a step gone
    // first leaves the view's bindings reading null).
    template <class Step> Step &own(std::unique_ptr<Step> made)
    {
        Step &kept = *made;
        step = std::move(made);
        return kept;
    }

    StepRig rig;
    std::unique_ptr<QObject> step;
    OffscreenView screen{"lessons", kNarrow};
};

} // namespace

TEST(StepMicScreensTest, TheLearnCardHasTheKeyItsTryAgainAndTheFlaggedSound)
{
    StepScreen s;
    LearnCardsModel &cards = s.own(std::make_unique<LearnCardsModel>(
        LearnCardsModel::Services{s.rig.stepServices(), nullptr, nullptr}, QStringList{"Tisch", "Haus"}, false,
        s.rig.countDone()));
    ASSERT_TRUE(s.screen.show("LearnCardsView", {{"step", QVariant::fromValue<QObject *>(&cards)}}));
    cards.appear();
    s.rig.wordPlayed();
    settle();
    expectTryAgainListens(s.screen, s.rig, cards.mic(), "learn-cards");

    cards.handleOutcome(swappedSoundTake());
    expectHeardLine(s.screen);
    EXPECT_TRUE(s.screen.item("learn.resultLabel")->isVisible());
    s.expectClean("learn-cards-flagged");
}

TEST(StepMicScreensTest, TheArticleStepHasTheKeyAndItsTryAgain)
{
    StepScreen s;
    ArticleStepModel &step =
        s.own(std::make_unique<ArticleStepModel>(s.rig.stepServices(), QStringList{"Tisch", "Haus"}, s.rig.countDone()));
    ASSERT_TRUE(s.screen.show("ArticleStepView", {{"step", QVariant::fromValue<QObject *>(&step)}}));
    step.appear();
    s.rig.advance(600ms);
    settle();
    expectTryAgainListens(s.screen, s.rig, step.mic(), "article");

    step.pickName("die");
    EXPECT_FALSE(s.screen.item("mic.key")->isVisible()) << "answered: only Next stays";
    EXPECT_TRUE(s.screen.item("lesson.next")->isVisible());
    s.expectClean("article-picked");
}

TEST(StepMicScreensTest, TheRecallStepHasTheKeyItsTryAgainAndTheFlaggedSound)
{
    StepScreen s;
    RecallStepModel &step =
        s.own(std::make_unique<RecallStepModel>(s.rig.stepServices(), QStringList{"Tisch", "Haus"}, s.rig.countDone()));
    ASSERT_TRUE(s.screen.show("RecallStepView",
                              {{"step", QVariant::fromValue<QObject *>(&step)}, {"languageName", "German"}}));
    step.appear();
    s.rig.advance(700ms);
    settle();
    expectTryAgainListens(s.screen, s.rig, step.mic(), "recall");

    step.handleOutcome(swappedSoundTake());
    expectHeardLine(s.screen);
    EXPECT_TRUE(s.screen.item("recall.sounds")->isVisible());
    EXPECT_FALSE(s.screen.item("mic.key")->isVisible()) << "judged: only Next stays";
    s.expectClean("recall-flagged");
}
