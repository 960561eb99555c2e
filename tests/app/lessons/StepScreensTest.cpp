// The four lesson steps drawn offscreen in both appearances, each in the state that shows the
// most: a card after a right take, a pick made, a wrong article, a wrong article recalled.
#include <gtest/gtest.h>

#include <QQuickItem>

#include "app/lessons/ArticleStepModel.h"
#include "app/lessons/LearnCardsModel.h"
#include "app/lessons/ListenChooseModel.h"
#include "app/lessons/RecallStepModel.h"
#include "tests/app/lessons/StepRig.h"
#include "tests/support/OffscreenView.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Taking a plain QObject pointer makes the variant hold that type whichever model is passed. The
// recall test hands over a second property as well, so it builds its own map and has to name the
// type itself.
QVariantMap stepOf(QObject *step) { return {{"step", QVariant::fromValue(step)}}; }

// Grabs the screen in both appearances and wants the light picture brighter by more than 50: 120
// against 70 still fails. A view that ignores the appearance gives two nearly equal values and is
// caught here.
void expectReadable(OffscreenView &screen, const QString &name)
{
    const auto [light, dark] = screen.grabBoth(name);
    EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 50) << name.toStdString();
}

} // namespace

TEST(StepScreensTest, LearnCardsShowTheCardTheExampleAndTheRightTake)
{
    // The order of declaration matters in each of these tests: the view goes first, then the model
    // it shows, and last the rig, whose services and counter the model uses.
    StepRig rig;
    LearnCardsModel cards({rig.stepServices(), nullptr, nullptr}, {"Tisch", "Haus"}, false, rig.countDone());
    cards.appear();
    // The take is handed straight to the model before the view exists, so the view has to draw the
    // result from the model's present state, not from a change signal.
    cards.handleOutcome(cleanTake());
    OffscreenView screen{"lessons", QSize(390, 720)};
    ASSERT_TRUE(screen.show("LearnCardsView", stepOf(&cards)));
    ASSERT_TRUE(screen.item("learn.result"));
    EXPECT_TRUE(screen.item("learn.result")->isVisible());
    EXPECT_TRUE(screen.item("learn.example")->isVisible());
    EXPECT_TRUE(screen.item("learn.plural")->isVisible());
    expectReadable(screen, "learn-cards");
}

TEST(StepScreensTest, ListenAndChooseShowsTheMarkedOptionsAfterAPick)
{
    StepRig rig;
    ListenChooseModel step(rig.stepServices(), {"Tisch", "Haus", "Lampe"}, rig.countDone());
    step.start();
    // The rig's shuffle leaves the order alone, so Tisch is asked first and "house", the gloss of
    // Haus, is a wrong pick.
    step.pick("house");
    OffscreenView screen{"lessons", QSize(390, 720)};
    ASSERT_TRUE(screen.show("ListenChooseView", stepOf(&step)));
    ASSERT_TRUE(screen.item("listen.option2"));
    EXPECT_TRUE(screen.item("lesson.next")->isVisible());
    expectReadable(screen, "listen-choose");
}

TEST(StepScreensTest, TheArticleStepShowsTheCorrectionAfterAWrongArticle)
{
    StepRig rig;
    ArticleStepModel step(rig.stepServices(), {"Haus"}, rig.countDone());
    step.appear();
    OffscreenView screen{"lessons", QSize(390, 720)};
    ASSERT_TRUE(screen.show("ArticleStepView", stepOf(&step)));
    expectReadable(screen, "article-asking");
    // Haus takes "das". The sounds of this take are fine, so the article alone makes it wrong, and
    // the view already on screen has to follow the change.
    step.handleOutcome(cleanTake(Article::der));
    ASSERT_TRUE(screen.item("article.correction"));
    EXPECT_TRUE(screen.item("article.correction")->isVisible());
    EXPECT_FALSE(screen.item("article.der")->isEnabled());
    expectReadable(screen, "article-wrong");
}

TEST(StepScreensTest, TheRecallStepAsksThenRevealsTheWordWithItsVerdict)
{
    StepRig rig;
    RecallStepModel step(rig.stepServices(), {"Tisch"}, rig.countDone());
    step.appear();
    OffscreenView screen{"lessons", QSize(390, 720)};
    ASSERT_TRUE(screen.show("RecallStepView", {{"step", QVariant::fromValue<QObject *>(&step)}, {"languageName", "German"}}));
    EXPECT_TRUE(screen.item("recall.show")->isVisible());
    EXPECT_FALSE(screen.item("recall.verdict")->isVisible());
    expectReadable(screen, "recall-asking");
    // Tisch takes "der", so "die" is the wrong article in an otherwise fine take.
    step.handleOutcome(cleanTake(Article::die));
    EXPECT_TRUE(screen.item("recall.verdict")->isVisible());
    EXPECT_FALSE(screen.item("recall.show")->isVisible());
    expectReadable(screen, "recall-wrong-article");
}
