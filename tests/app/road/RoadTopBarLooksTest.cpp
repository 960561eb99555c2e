// The play screen's hearts as the learner sees them lose one: the last filled heart fades to a
// pale, smaller outline on a critically damped spring (in between on the way, never past the
// pale end), its filled symbol giving way to the outline, and the others stay filled.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

#include <algorithm>

#include "app/speech/SpeechSettings.h"
#include "support/ColourChecks.h"
#include "support/NextFrame.h"
#include "support/OffscreenView.h"
#include "tests/app/road/RoadScreenRig.h"

using namespace quendal;
using namespace quendal::testing;
using quendal::test::nearColour;

namespace {

QColor heartColour(QQuickItem *heart) { return heart->property("color").value<QColor>(); }

} // namespace

// Plays the loss of one heart and samples the third heart after each rendered frame. The start and
// end checks alone would also accept a colour that jumped or overshot, so the loop keeps a record
// of what it saw on the way.
TEST(RoadTopBarLooks, ALostHeartFadesToAPaleOutlineWithoutOvershoot)
{
    // Two words, so that giving up the first gate still leaves a gate ahead and the play screen
    // stays in use.
    RoadScreenRig rig(roadLevel({"tante", "nass"}));
    rig.appearAtFirstGate();
    OffscreenView screen{"road"};
    ASSERT_NE(screen.show("RoadGameView", {{"model", QVariant::fromValue<QObject *>(&rig.model)}}), nullptr);
    ASSERT_TRUE(waitForFrame(screen.window));
    QQuickItem *last = screen.item(QStringLiteral("road.heart2"));
    ASSERT_NE(last, nullptr);
    const QColor filled = QColor::fromRgbF(1, 0.36f, 0.45f, 1);
    EXPECT_TRUE(nearColour(heartColour(last), filled, 2)) << heartColour(last).name(QColor::HexArgb).toStdString();

    rig.model.moveOn();
    rig.advance(0.6);
    // The game is down to two hearts before the polling starts, so the loop watches nothing but
    // the heart's own animation.
    ASSERT_EQ(rig.game().hearts(), 2);

    // Frame by frame until the heart rests.
    double lowestAlpha = 1;
    bool between = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            waitForFrame(screen.window);
            const double alpha = heartColour(last).alphaF();
            lowestAlpha = std::min(lowestAlpha, alpha);
            // The ends are 1 and 0.6, and the band keeps 0.05 clear of both. A colour that
            // switched at once would never set this, while a frame at 0.8 does.
            between = between || (alpha > 0.65 && alpha < 0.95);
            // Alpha and scale must both be at rest. If they are not within five seconds, the wait
            // returns false and the assertion fails.
            return std::abs(alpha - 0.6) < 0.005 && std::abs(last->scale() - 0.85) < 0.005;
        },
        5000));
    EXPECT_TRUE(between) << "the colour moves, it does not jump";
    // A dip to 0.55 that came back to 0.6 would satisfy the loop, and only the recorded minimum
    // gives it away. The 0.01 of slack covers the loop's own tolerance of 0.005.
    EXPECT_GT(lowestAlpha, 0.59) << "critically damped: it never passes the pale end";
    EXPECT_EQ(last->property("name").toString(), QStringLiteral("heart"));
    EXPECT_TRUE(nearColour(heartColour(last), QColor(255, 255, 255), 2));
    for (const char *name : {"road.heart0", "road.heart1"}) {
        QQuickItem *heart = screen.item(QLatin1String(name));
        ASSERT_NE(heart, nullptr);
        EXPECT_EQ(heart->property("name").toString(), QStringLiteral("heart.fill")) << name;
        EXPECT_TRUE(nearColour(heartColour(heart), filled, 2)) << name;
        EXPECT_NEAR(heart->scale(), 1.0, 0.005) << name;
    }
}

TEST(RoadTopBarLooks, ALostHeartReplacesTheFilledSymbolWithTheOutline)
{
    RoadScreenRig rig(roadLevel({"tante", "nass"}));
    rig.appearAtFirstGate();
    OffscreenView screen{"road"};
    ASSERT_NE(screen.show("RoadGameView", {{"model", QVariant::fromValue<QObject *>(&rig.model)}}), nullptr);
    ASSERT_TRUE(waitForFrame(screen.window));
    // Both items are looked up before the loss and read throughout the swap, so the test relies on
    // the heart keeping them instead of making new ones.
    QQuickItem *leaving = screen.item(QStringLiteral("road.heart2.leaving"));
    QQuickItem *shown = screen.item(QStringLiteral("road.heart2.symbol"));
    ASSERT_NE(leaving, nullptr);
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(leaving->isVisible());
    EXPECT_EQ(shown->property("name").toString(), QStringLiteral("heart.fill"));

    rig.model.moveOn();
    rig.advance(0.6);
    ASSERT_EQ(rig.game().hearts(), 2);

    // The filled heart shrinks and fades out while the outline grows in: for a while both show.
    bool crossing = false;
    double smallestComing = 1;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            waitForFrame(screen.window);
            smallestComing = std::min(smallestComing, shown->scale());
            // Both symbols have to be partly transparent in the same frame: 0.6 against 0.4
            // counts, while a hard switch from 1 to 0 never does.
            if (leaving->isVisible() && leaving->opacity() > 0.05 && leaving->opacity() < 0.95 && shown->opacity() > 0.05
                && shown->opacity() < 0.95) {
                crossing = true;
                EXPECT_EQ(leaving->property("name").toString(), QStringLiteral("heart.fill"));
                EXPECT_LT(leaving->scale(), 1.0);
            }
            // This also holds before the swap begins, so it proves nothing by itself. It is
            // `crossing` that shows a swap took place.
            return !leaving->isVisible() && std::abs(shown->opacity() - 1) < 0.001;
        },
        5000));
    EXPECT_TRUE(crossing) << "the symbol is replaced, not switched";
    EXPECT_LT(smallestComing, 0.9) << "the outline grows in";
    EXPECT_EQ(shown->property("name").toString(), QStringLiteral("heart"));
    EXPECT_NEAR(shown->scale(), 1.0, 0.001);
    QQuickItem *kept = screen.item(QStringLiteral("road.heart0.leaving"));
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->isVisible()) << "a heart that stays full swaps nothing";
    screen.grabAppearances(QStringLiteral("road-hearts-one-lost"));
}
