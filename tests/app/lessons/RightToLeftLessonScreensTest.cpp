// A learn card when the learning language is Persian: the example sentence, a Latin name inside it,
// runs from the right edge of its box with the speaker on its right, while the English
// translation under it keeps to the left.
#include <gtest/gtest.h>

#include <QQuickItem>

#include "app/lessons/LearnCardsModel.h"
#include "support/ReadingSide.h"
#include "tests/app/lessons/StepRig.h"
#include "tests/support/OffscreenView.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

constexpr char kPersianVocabulary[] = R"({
  "languages": [],
  "worlds": [],
  "words": {
    "کتاب": {"s": "n", "c": "A1", "r": 1, "e": "این کتاب مال Sara است."},
    "خانه": {"s": "n", "c": "A1", "r": 2}
  }
})";
constexpr char kEnglishMeanings[] = R"({
  "کتاب": ["book", "This book is Sara's."],
  "خانه": ["house"]
})";

} // namespace

TEST(RightToLeftLessonScreens, APersianExampleReadsFromTheRightWithItsSpeakerThere)
{
    StepRig rig({kPersianVocabulary, kEnglishMeanings, QStringLiteral("en"), LearnLanguage::fa});
    LearnCardsModel cards({rig.stepServices(), nullptr, nullptr}, {"کتاب", "خانه"}, false, rig.countDone());
    cards.appear();
    OffscreenView screen{"rtl", QSize(390, 720)};
    ASSERT_TRUE(screen.show("LearnCardsView", {{"step", QVariant::fromValue<QObject *>(&cards)}}));
    QQuickItem *example = screen.item("learn.exampleText");
    ASSERT_NE(example, nullptr);
    EXPECT_EQ(example->property("effectiveHorizontalAlignment").toInt(), Qt::AlignRight);
    const auto [light, dark] = screen.grabBoth(QStringLiteral("learn-cards-fa"));
    EXPECT_TRUE(inkAtRight(light, example));
    EXPECT_TRUE(inkAtRight(dark, example));
    // The speaker stands at the start of the sentence: the right.
    const QRectF card = sceneBox(screen.item("learn.example"));
    EXPECT_GT(card.right() - sceneBox(example).right(), sceneBox(example).left() - card.left());
}
