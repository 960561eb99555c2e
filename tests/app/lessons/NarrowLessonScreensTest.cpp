// The lesson screens on the narrowest phone (360 points): every text whole and inside the window,
// the result line of a flagged take among them.
#include <gtest/gtest.h>

#include <QQuickItem>

#include "app/lessons/LearnCardsModel.h"
#include "app/lessons/ReviewBlockModel.h"
#include "tests/app/lessons/FlowRig.h"
#include "tests/app/lessons/StepRig.h"
#include "tests/support/LayoutChecks.h"
#include "tests/support/OffscreenView.h"

using namespace quendal;
using namespace quendal::testing;

// The take is judged before the view exists, so the first frame already carries the result line,
// the longest state of this card's texts at this width.
TEST(NarrowLessonScreensTest, AFlaggedTakesLineWrapsInsideItsCard)
{
    StepRig rig;
    LearnCardsModel cards({rig.stepServices(), nullptr, nullptr}, {"Tisch", "Haus"}, false, rig.countDone());
    cards.appear();
    cards.handleOutcome(flaggedTake());
    // Declared after the model so that it is destroyed first: a view outliving its step would
    // leave bindings reading null.
    OffscreenView screen{"lessons", QSize(360, 720)};
    ASSERT_TRUE(screen.show("LearnCardsView", {{"step", QVariant::fromValue<QObject *>(&cards)}}));
    ASSERT_TRUE(screen.item("learn.resultLabel"));
    EXPECT_EQ(screen.item("learn.resultLabel")->property("text").toString(), LearnCardsModel::flaggedLabel());
    screen.grabBoth("learn-cards-flagged-360");
    // Read only after grabBoth has drawn, once the layout has settled. Comparing with an empty
    // list makes a failure print the faulty texts.
    EXPECT_EQ(textFaults(screen.window), QStringList{});
}

// A new rig has no learnt words, so open() finds nothing due and the view shows the reason from
// its first frame.
TEST(NarrowLessonScreensTest, TheReviewBlockSaysWhyNothingIsDue)
{
    FlowRig rig;
    ReviewBlockModel block;
    block.open(rig.services());
    OffscreenView screen{"lessons", QSize(360, 720)};
    ASSERT_TRUE(screen.show("ReviewBlockView", {{"env", QVariant::fromValue<QObject *>(&rig.environment())},
                                                {"block", QVariant::fromValue<QObject *>(&block)}}));
    ASSERT_TRUE(screen.item("review.nothingDueReason"));
    EXPECT_TRUE(screen.item("review.nothingDueReason")->isVisible());
    screen.grabBoth("review-nothing-due-360");
    EXPECT_EQ(textFaults(screen.window), QStringList{});
}
