// The road's word strip when the learning language is Persian: the word leads from the right with
// its English translation at the left end, and the example, a Latin name inside, runs from the
// right with its speaker there.
#include <gtest/gtest.h>

#include <QQuickItem>

#include "app/road/session/screens/RoadWordCard.h"
#include "support/NextFrame.h"
#include "support/OffscreenView.h"
#include "support/ReadingSide.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using namespace quendal::testing;

TEST(RightToLeftRoadShots, ThePersianWordStripReadsFromTheRight)
{
    TempAppEnvironment env;
    RoadWordCard card;
    card.translation = QStringLiteral("book");
    card.example = QStringLiteral("این کتاب مال Sara است.");
    card.exampleTranslation = QStringLiteral("This book is Sara's.");
    OffscreenView screen{"rtl", QSize(390, 120)};
    screen.setLearnLanguage(LearnLanguage::fa);
    QQuickItem *strip = screen.show("WordInfoStrip", {{"word", QStringLiteral("کتاب")}, {"card", QVariant::fromValue(card)}});
    ASSERT_NE(strip, nullptr);
    strip->setHeight(strip->implicitHeight());
    ASSERT_TRUE(waitForFrame(screen.window));
    // The strip lies on the dark road: its white text is read off the dark frame.
    const auto [light, dark] = screen.grabBoth(QStringLiteral("road-strip-fa"));
    const qreal middle = sceneBox(strip).center().x();
    const std::optional<InkSpan> word = inkSpan(dark, sceneBox(screen.item("road.strip.word")));
    ASSERT_TRUE(word.has_value());
    EXPECT_GT(word->left, middle);
    const std::optional<InkSpan> translation = inkSpan(dark, sceneBox(screen.item("road.strip.translation")));
    ASSERT_TRUE(translation.has_value());
    EXPECT_LT(translation->right, middle);
    QQuickItem *example = screen.item("road.strip.exampleText");
    EXPECT_EQ(example->property("effectiveHorizontalAlignment").toInt(), Qt::AlignRight);
    EXPECT_TRUE(inkAtRight(dark, example));
}
