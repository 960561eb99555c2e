// The practice screen drawn offscreen: the start page with its cards and the Continue button
// that appears with a typed text, the embedded practice content without New word, the header's
// title size, and light against dark frames.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

#include "app/speech/SpeechSettings.h"
#include "app/practice/PracticeViewModel.h"
#include "support/OffscreenView.h"
#include "tests/support/TempAppEnvironment.h"
#include "tests/app/practice/NoEnvironment.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// The cast gives null when the view's model is missing or of another type, which the first test
// checks before using it.
PracticeViewModel *modelOf(QQuickItem *view) { return qvariant_cast<PracticeViewModel *>(view->property("model")); }

// Walks the start page through three states by changing the model alone: no text, a typed text,
// and no speech recognition. What is visible has to follow the model without the page being shown
// again.
TEST(PracticeViews, StartPageShowsCardsAndContinueOnlyWithText)
{
    TempAppEnvironment env;
    OffscreenView screen{QStringLiteral("practice")};
    QQuickItem *view = screen.show("PracticeView", withoutEnvironment());
    ASSERT_NE(view, nullptr);
    PracticeViewModel *model = modelOf(view);
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->choosing());
    EXPECT_TRUE(screen.item("speak.road")->isVisible());
    EXPECT_TRUE(screen.item("speak.free")->isVisible());
    EXPECT_TRUE(screen.item("speak.spelling")->isVisible()); // German names a spelling alphabet
    EXPECT_FALSE(screen.item("speak.noRecognition")->isVisible());
    EXPECT_FALSE(screen.item("practice.continue")->isVisible());
    const auto [light, dark] = screen.grabBoth("choose");
    // Compares the same page in both appearances. The margin of 60 makes sure that the dark frame
    // is clearly darker, not merely different by a few pixels.
    EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 60);

    // Blanks and line breaks do not count as a text, so Continue stays hidden.
    model->setText(QStringLiteral("  \n"));
    EXPECT_FALSE(screen.item("practice.continue")->isVisible());
    model->setText(QStringLiteral("Eichhörnchen"));
    EXPECT_TRUE(screen.item("practice.continue")->isVisible());
    // Without recognition the free and the spelling cards give way to the notice, as both are
    // hidden by this one switch.
    model->setRecognitionMissing(true);
    EXPECT_TRUE(screen.item("speak.noRecognition")->isVisible());
    EXPECT_FALSE(screen.item("speak.free")->isVisible());
    EXPECT_FALSE(screen.item("speak.spelling")->isVisible());
    screen.grabBoth("choose-typed");
}

TEST(PracticeViews, EmbeddedContentHasNoNewWordAndSizesTheTitle)
{
    TempAppEnvironment env;
    SpeechSettings speech{env.settings(), nullptr};
    // Set before the view exists: with automatic listening off, the page offers the hold, which
    // the prompt text checked below depends on.
    speech.setAutoListen(false);
    SpeechSettings::shareWithQml(&speech);
    OffscreenView screen{QStringLiteral("practice")};
    // A text passed in at creation skips the start page, so choosing() is false from the beginning
    // and New word has nowhere to lead back to.
    QQuickItem *view = screen.show("PracticeView", withoutEnvironment({{"text", QStringLiteral("Eichhörnchen")}}));
    ASSERT_NE(view, nullptr);
    PracticeViewModel *model = modelOf(view);
    EXPECT_FALSE(model->choosing());
    EXPECT_FALSE(screen.item("practice.newWord")->isVisible());
    EXPECT_TRUE(screen.item("practice.voice")->isVisible());
    EXPECT_EQ(screen.item("practice.micPrompt")->property("text").toString(), QStringLiteral("Hold to record"));
    EXPECT_FALSE(screen.item("practice.next")->isVisible());
    // No microphone here: the record button is off rather than pretending.
    EXPECT_FALSE(screen.item("practice.record")->isEnabled());
    // The size of the short word is kept as the yardstick; only the order of the two sizes is
    // checked later, not fixed pixel values.
    const double large = screen.item("practice.word")->property("font").value<QFont>().pixelSize();
    const auto [light, dark] = screen.grabBoth("embedded");
    EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 60);

    // Changing the text on the open page has to resize the title at once: a whole sentence gets a
    // smaller font than the single word.
    model->setText(QStringLiteral("Ich möchte gern ein Eichhörnchen sehen"));
    const double small = screen.item("practice.word")->property("font").value<QFont>().pixelSize();
    EXPECT_LT(small, large);
    screen.grabBoth("embedded-sentence");
}

} // namespace
