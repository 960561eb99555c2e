/*
 * Draws the home screens offscreen, light and dark, and checks them by item properties, by the
 * colour of pixels and by the signals a click sends. A test shows a QML view by name with its
 * properties, finds items by object name and grabs a pair of frames, the light one first. The
 * colour helpers look up an item's present place in a frame grabbed earlier, so the item must not
 * move or be replaced between the two. Where a test needs the map's pictures, or their absence, it
 * creates a BuiltInWorldMap before showing the view.
 */
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QSignalSpy>

#include "support/OffscreenView.h"
#include "tests/app/learn/HomeTestSupport.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// The colour of a frame at an item's centre.
QColor colourAt(const QImage &frame, QQuickItem *item, QPointF offset = {})
{
    // The offset is added in the item's own coordinates, before mapping. The scene point then
    // serves directly as the pixel position, which needs a frame with one pixel to each scene
    // unit.
    const QPointF p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2) + offset);
    return frame.pixelColor(p.toPoint());
}

// Mean saturation over 7 by 7 points, 4 apart, around the item's centre: 49 samples, so a single
// odd pixel of the picture hardly counts. The points reach 12 to each side; a smaller item would
// mix in its surroundings.
double saturationOf(const QImage &frame, QQuickItem *item)
{
    double sum = 0;
    int n = 0;
    for (int dy = -12; dy <= 12; dy += 4)
        for (int dx = -12; dx <= 12; dx += 4, ++n)
            sum += colourAt(frame, item, {double(dx), double(dy)}).hsvSaturationF();
    return sum / n;
}

} // namespace

TEST(HomeScreens, WorldViewWithRegionPictureTilesAndStars)
{
    HomeStores stores;
    ASSERT_TRUE(stores.loaded);
    // Not named again, but it has to exist while the view is drawn. Declared before the screen, it
    // is also destroyed after it.
    BuiltInWorldMap map;
    stores.review("boot", 5);
    // Completes water-2 and leaves water-1 open, so one frame holds both kinds of badge.
    stores.learning->completeLesson("water-2", {"Boot", "Schwan"}, 2, stores.env.time().now());

    OffscreenView screen{"home"};
    QQuickItem *view = screen.show("WorldView", {{"vocabulary", QVariant::fromValue<QObject *>(stores.vocabulary.get())},
                                                 {"learning", QVariant::fromValue<QObject *>(stores.learning.get())},
                                                 {"worldId", "lake"}});
    ASSERT_NE(view, nullptr);
    QQuickItem *picture = screen.item("world.picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_DOUBLE_EQ(picture->height(), 150);
    ASSERT_NE(screen.item("lesson.water-1"), nullptr);
    ASSERT_NE(screen.item("lesson.water-2"), nullptr);

    const auto [light, dark] = screen.grabBoth("world-lake");
    EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 40);
    // The region's picture is drawn, not the card's plain surface.
    EXPECT_NE(colourAt(light, picture), QColor(Qt::white));
    // Done lesson: a green-tinted badge; open lesson: the accent tint.
    QQuickItem *doneBadge = screen.item("lesson.water-2")->findChild<QQuickItem *>("lesson.badge");
    QQuickItem *openBadge = screen.item("lesson.water-1")->findChild<QQuickItem *>("lesson.badge");
    ASSERT_TRUE(doneBadge && openBadge);
    const QColor done = colourAt(light, doneBadge, {10, 0}), open = colourAt(light, openBadge, {10, 0});
    EXPECT_GT(done.green(), done.blue());
    EXPECT_GT(open.blue(), open.green());

    // A tile asks for its lesson.
    QSignalSpy requested(view, SIGNAL(lessonRequested(QString)));
    QTest::mouseClick(&screen.window, Qt::LeftButton, {},
                      screen.item("lesson.water-1")->mapToScene(QPointF(20, 20)).toPoint());
    // An ASSERT, because the next line reads the first emission, and there is none to read if the
    // click missed.
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0).at(0).toString(), "water-1");

    screen.show("WorldView", {{"vocabulary", QVariant::fromValue<QObject *>(stores.vocabulary.get())},
                              {"learning", QVariant::fromValue<QObject *>(stores.learning.get())},
                              {"worldId", "first-steps"}});
    EXPECT_FALSE(screen.item("world.picture")->isVisible()) << "no region of that name: no picture";
    screen.grabBoth("world-no-region");
}

TEST(HomeScreens, WorldsListAndHeader)
{
    HomeStores stores;
    ASSERT_TRUE(stores.loaded);
    BuiltInWorldMap map;
    stores.review("boot", 1);

    OffscreenView screen{"home"};
    QQuickItem *list = screen.show("WorldsListView", {{"vocabulary", QVariant::fromValue<QObject *>(stores.vocabulary.get())},
                                                      {"learning", QVariant::fromValue<QObject *>(stores.learning.get())}});
    ASSERT_NE(list, nullptr);
    ASSERT_NE(screen.item("worlds.lake"), nullptr);
    const auto [light, dark] = screen.grabBoth("worlds-list");
    EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 40);
    // Connected by the signal's text, as a signal declared in QML has no C++ member to point to.
    // The spy must be there before the click, or the emission is lost.
    QSignalSpy requested(list, SIGNAL(worldRequested(QString)));
    QTest::mouseClick(&screen.window, Qt::LeftButton, {}, screen.item("worlds.first-steps")->mapToScene(QPointF(30, 20)).toPoint());
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0).at(0).toString(), "first-steps");
}

TEST(HomeScreens, WorldHeaderWithAndWithoutItsPicture)
{
    OffscreenView screen{"home"};
    // The header takes the application's own pictures (the map stands in for a header picture).
    QQuickItem *header = screen.show("WorldHeader", {{"image", "world-map.jpg"},
                                                     {"title", "Sounds"},
                                                     {"subtitle", "Every sound of German, one at a time."},
                                                     {"pictureHeight", 140}});
    ASSERT_NE(header, nullptr);
    // The test places the header itself: 358 wide, as high as its content asks, 16 from the top
    // and left.
    header->setSize({358, header->implicitHeight()});
    header->setPosition({16, 16});
    EXPECT_TRUE(screen.item("header.subtitle")->isVisible());
    EXPECT_TRUE(screen.item("header.picture")->property("hasPicture").toBool());
    // The pixel checked below is the middle of the picture band: 16 + 358 / 2 = 195 across and 16
    // + 140 / 2 = 86 down.
    const auto frames = screen.grabBoth("world-header");
    // The picture, not the card's white surface, fills the band.
    EXPECT_NE(frames.first.pixelColor(16 + 179, 16 + 70), QColor(Qt::white));
    screen.show("WorldHeader", {{"image", "no-such.jpg"}, {"title", "Nothing"}, {"pictureHeight", 100}});
    EXPECT_FALSE(screen.item("header.subtitle")->isVisible());
    EXPECT_FALSE(screen.item("header.picture")->property("hasPicture").toBool());
}

TEST(HomeScreens, RegionProgressRowPaleWhereNotStarted)
{
    BuiltInWorldMap map;
    OffscreenView screen{"home"};
    // Shows the row anew with the given shares and measures the forest's picture in the light
    // frame. A region missing from the map counts as not started.
    const auto forestSaturation = [&](const QVariantMap &share) {
        screen.show("RegionProgressRow", {{"share", share}, {"streak", 5}});
        QQuickItem *forest = screen.item("region.forest")->findChild<QQuickItem *>("region.picture");
        return saturationOf(screen.grabBoth(share.isEmpty() ? "region-row-empty" : "region-row").first, forest);
    };
    const double pale = forestSaturation({});
    const double full = forestSaturation({{"forest", 0.378}, {"lake", 1.0}});
    // Compares two drawings of the same picture, so no fixed colour is needed: if the started
    // forest measures 0.5, the pale one must stay below 0.4.
    EXPECT_LT(pale, 0.8 * full);

    // Without a map picture: sunken discs, rings unchanged.
    BuiltInWorldMap blank(false);
    screen.show("RegionProgressRow", {{"share", QVariantMap{}}, {"streak", 0}});
    QQuickItem *disc = screen.item("region.city")->findChild<QQuickItem *>("region.picture");
    const auto frames = screen.grabBoth("region-row-no-map");
    // With no picture the disc is one flat colour, so exact values can be expected, one for light
    // and one for dark.
    EXPECT_EQ(colourAt(frames.first, disc), QColor(0xEE, 0xE8, 0xDD));
    EXPECT_EQ(colourAt(frames.second, disc), QColor(0x2A, 0x27, 0x24));
}

TEST(HomeScreens, RoadMiniMapOnItsRegion)
{
    BuiltInWorldMap map;
    OffscreenView screen{"home", QSize(200, 120)};
    const QVariantList attempts{QVariantMap{{"passed", true}, {"heartSpent", false}},
                                QVariantMap{{"passed", true}, {"heartSpent", true}},
                                QVariantMap{{"passed", true}, {"heartSpent", false}}};
    // Three gates are tried, and index 3 is the next one, counted from 0. Only attempt 1 spent a
    // heart, which is the gate whose orange is checked below.
    QQuickItem *mini = screen.show("RoadMiniMap", {{"region", "forest"}, {"gateCount", 5}, {"attempts", attempts}, {"index", 3}});
    ASSERT_NE(mini, nullptr);
    // Centred in the window: 34 + 132 + 34 = 200 across and 21 + 78 + 21 = 120 down.
    mini->setSize({132, 78});
    mini->setPosition({34, 21});
    // The car glides to its place: the point the model gives it, 5 above, centred.
    const QPointF place = mini->property("model").value<QObject *>()->property("car").toPointF();
    QQuickItem *car = screen.item("minimap.car");
    ASSERT_NE(car, nullptr);
    // x and y are the car's top left corner, so half its size is taken off. For a place of (60,
    // 40) and a car of 20 by 12 it comes to rest at (50, 29). Waiting before the grab keeps a
    // half-finished glide out of the frame.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return qAbs(car->x() - (place.x() - car->width() / 2)) < 0.01
            && qAbs(car->y() - (place.y() - 5 - car->height() / 2)) < 0.01;
    }));
    screen.grabBoth("road-minimap");
    EXPECT_EQ(screen.item("minimap.gate1")->property("color").value<QColor>(), QColor(0xFF, 0x95, 0x00));
    EXPECT_TRUE(screen.item("minimap.picture")->property("hasPicture").toBool());

    BuiltInWorldMap blank(false);
    // Index 4 with 4 gates is one past the last gate, and no attempts are given.
    QQuickItem *olive = screen.show("RoadMiniMap", {{"region", "lake"}, {"gateCount", 4}, {"index", 4}});
    olive->setSize({132, 78});
    olive->setPosition({34, 21});
    const auto frames = screen.grabBoth("road-minimap-no-map");
    // Most of the map is the plain olive (the road and dots cover a little of it).
    int olivePixels = 0, samples = 0;
    // Samples every sixth pixel, starting 8 inside the map's edges: 11 rows of 20 points, 220 in
    // all.
    for (int y = 21 + 8; y < 21 + 70; y += 6)
        for (int x = 34 + 8; x < 34 + 124; x += 6, ++samples) {
            const QColor c = frames.first.pixelColor(x, y);
            // Adds 1 when each channel is at most 5 away from the olive (77, 102, 64), which
            // leaves room for small differences in drawing.
            olivePixels += std::abs(c.red() - 77) < 6 && std::abs(c.green() - 102) < 6 && std::abs(c.blue() - 64) < 6;
        }
    // Multiplied before dividing, as 6 / 10 in integers would be 0. For 220 samples the limit is
    // 132, so at least 133 must be olive.
    EXPECT_GT(olivePixels, samples * 6 / 10);
}
