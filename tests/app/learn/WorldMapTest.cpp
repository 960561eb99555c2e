/*
 * The tests cover the world map from its files to the pixels on screen: loading a description with
 * its picture, cutting a region's part out of it, and paling a picture's colours. The geometry
 * works in fractions of the map, and crop() turns a rectangle into whole pixels and keeps the
 * result for the next request. Loading never fails outright but falls back to a default geometry
 * and a null image, so callers can always use the map they get.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "app/learn/WorldMap.h"
#include "app/learn/WorldMapPicture.h"
#include "app/ui/ImageTone.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using namespace quendal::testing;

// Checks the shipped files against each other: road and regions are given relative to the picture,
// so a picture replaced by one of another shape would shift them all. The file size is held to 300
// KiB.
TEST(WorldMapResources, PictureAndDescriptionAgree)
{
    auto map = WorldMap::load(":/resources/world-map.json", ":/resources/world-map.jpg");
    ASSERT_FALSE(map->image().isNull());
    EXPECT_NEAR(map->geometry().aspect(), double(map->image().width()) / map->image().height(), 0.001);
    EXPECT_LE(QFile(":/resources/world-map.jpg").size(), 300 * 1024);
    for (const ZoneKind kind : kAllZoneKinds) {
        const auto *region = map->geometry().region(kind);
        // ASSERT, because the next line reads through this pointer. A path needs two points to
        // make a line.
        ASSERT_NE(region, nullptr) << rawValue(kind);
        EXPECT_GE(region->path.size(), 2u) << rawValue(kind);
        // Each region's part of the map lies inside the picture and is a real cut.
        const MapRect r = map->geometry().cropRect(kind, 2.2);
        EXPECT_FALSE(map->crop(r).isNull()) << rawValue(kind);
    }
}

// The rectangle is given in fractions of the picture, so on 10 × 20 pixels a left edge of 0.15 is
// pixel 1.5. The near edges are rounded down and the far edges up, which makes the cut 3 wide and
// 4 high and loses no part of the area asked for.
TEST(WorldMapCrop, CutsOncePerExactRectangleToWholePixels)
{
    QImage picture(10, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    WorldMap map(WorldMapGeometry(0.5, {}), picture);

    // Outward to whole pixels: x 1.5…3.5 → 1…4, y 2…6 → 2…6.
    const QImage cut = map.crop({0.15, 0.1, 0.2, 0.2});
    EXPECT_EQ(cut.size(), QSize(3, 4));
    EXPECT_EQ(map.cropCount(), 1u);
    // Equal cache keys mean that both images share the same pixel data, so nothing was cut a
    // second time.
    EXPECT_EQ(map.crop({0.15, 0.1, 0.2, 0.2}).cacheKey(), cut.cacheKey()) << "served from the cache";
    EXPECT_EQ(map.cropCount(), 1u);
    map.crop({0.15, 0.1, 0.2, 0.20000000000000004});
    EXPECT_EQ(map.cropCount(), 2u) << "a rectangle differing in the last digit is cut again";

    WorldMap blank{WorldMapGeometry(), QImage()};
    EXPECT_TRUE(blank.crop({0, 0, 1, 1}).isNull());
    EXPECT_EQ(blank.cropCount(), 0u) << "nothing is stored without a picture";
    EXPECT_TRUE(map.crop({2, 2, 0.5, 0.5}).isNull()) << "a cut outside the picture yields nothing";
}

// Absent files give the default aspect of 0.558, no regions and no picture.
TEST(WorldMapLoading, MissingFilesGiveDefaultsSilently)
{
    TempAppEnvironment env;
    auto none = WorldMap::load(env.root() + "/absent.json", env.root() + "/absent.jpg");
    EXPECT_DOUBLE_EQ(none->geometry().aspect(), 0.558);
    EXPECT_TRUE(none->geometry().regions().empty());
    EXPECT_TRUE(none->image().isNull());
    // The outer brace is never closed. The whole description is dropped, including the "lake"
    // entry that could have been read.
    ASSERT_TRUE(TempAppEnvironment::writeFileAt(env.root() + "/bad.json", "{\"regions\": {\"lake\": {}}"));
    EXPECT_TRUE(WorldMap::load(env.root() + "/bad.json", {})->geometry().regions().empty());
}

// A factor of 0 leaves equal red and green, 0.55 draws the channels together but keeps red in
// front, and 1 hands back the very same image, as the cache key shows, without copying pixels.
TEST(WorldMapPictureSaturation, LowersColourTowardsGrey)
{
    QImage red(1, 1, QImage::Format_ARGB32);
    red.fill(QColor(200, 40, 40));
    const QColor pale = ImageTone::withSaturation(red, 0.55).pixelColor(0, 0);
    const QColor grey = ImageTone::withSaturation(red, 0).pixelColor(0, 0);
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_LT(pale.red(), 200);
    EXPECT_GT(pale.green(), 40);
    EXPECT_GT(pale.red(), pale.green());
    EXPECT_EQ(ImageTone::withSaturation(red, 1).cacheKey(), red.cacheKey());
}
