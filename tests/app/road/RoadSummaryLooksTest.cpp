// The road summary as the learner sees it: the radial glow behind the stars is drawn whole,
// reaching over the road above the panel, yet never into the top safe area where the system's
// bars are; the panel itself stays inside the safe area.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

#include "app/speech/SpeechSettings.h"
#include "support/NextFrame.h"
#include "support/OffscreenView.h"
#include "tests/app/road/RoadScreenRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// The part of an item the window shows: its box cut by every clipping item above it and by the
// window.
QRectF shownPart(QQuickItem *item, const QQuickWindow &window)
{
    QRectF shown = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (QQuickItem *at = item->parentItem(); at; at = at->parentItem())
        if (at->clip())
            shown &= at->mapRectToScene(QRectF(0, 0, at->width(), at->height()));
    return shown & QRectF(0, 0, window.width(), window.height());
}

// A one-gate road skipped to its end, its summary revealed with two stars.
struct FinishedRoad {
    FinishedRoad()
    {
        rig.words.speech.setAutoListen(false);
        rig.appearAtFirstGate();
        rig.model.moveOn();
        rig.advance(0.6 + RoadGame::driveDuration);
        rig.advance(3.0);
    }
    RoadScreenRig rig{roadLevel({"tante"})};
};

} // namespace

TEST(RoadSummaryLooks, TheStarGlowShowsWholeBelowTheTopSafeArea)
{
    struct Case {
        const char *name;
        QSize window;
        double safeTop;
    };
    for (const Case &c : {Case{"phone", QSize(390, 844), 0}, Case{"phone under a status bar", QSize(390, 844), 47},
                          Case{"landscape under a status bar", QSize(844, 390), 24}}) {
        SCOPED_TRACE(c.name);
        FinishedRoad road;
        ASSERT_EQ(road.rig.phase(), RoadPhase::finished);
        ASSERT_EQ(road.rig.model.shownStars(), 2);
        OffscreenView screen{"road", c.window};
        ASSERT_NE(screen.show("RoadGameView", {{"model", QVariant::fromValue<QObject *>(&road.rig.model)},
                                                {"safeTop", c.safeTop}}),
                  nullptr);
        QQuickItem *glow = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                waitForFrame(screen.window);
                glow = screen.item(QStringLiteral("road.stars.glow"));
                return glow && glow->isVisible() && std::abs(glow->opacity() - 0.35) < 0.001;
            },
            3000));
        const QRectF whole = glow->mapRectToScene(QRectF(0, 0, glow->width(), glow->height()));
        const QRectF shown = shownPart(glow, screen.window);
        EXPECT_GE(shown.top(), c.safeTop) << "the glow stays out of the top safe area";
        if (whole.top() >= c.safeTop)
            EXPECT_EQ(shown, whole) << "nothing cuts the glow where there is room for it";
        else
            EXPECT_EQ(shown, whole.adjusted(0, c.safeTop - whole.top(), 0, 0)) << "only the safe area cuts it";
        screen.grabAppearances(QStringLiteral("road-summary-glow-%1x%2-top%3")
                                   .arg(c.window.width())
                                   .arg(c.window.height())
                                   .arg(c.safeTop));
    }
}

TEST(RoadSummaryLooks, ThePanelStaysInsideTheSafeArea)
{
    constexpr double top = 47;
    constexpr double bottom = 34;
    for (const QSize window : {QSize(390, 844), QSize(844, 390)}) {
        SCOPED_TRACE(window.width());
        FinishedRoad road;
        OffscreenView screen{"road", window};
        ASSERT_NE(screen.show("RoadGameView", {{"model", QVariant::fromValue<QObject *>(&road.rig.model)},
                                                {"safeTop", top},
                                                {"safeBottom", bottom}}),
                  nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.shows(QStringLiteral("road.summary")); }, 3000));
        ASSERT_TRUE(waitForFrame(screen.window));
        QQuickItem *panel = screen.item(QStringLiteral("road.panel"));
        ASSERT_NE(panel, nullptr);
        const QRectF box = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
        EXPECT_GE(box.top(), top);
        EXPECT_LE(box.bottom(), window.height() - bottom);
    }
}
