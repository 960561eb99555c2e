/*
 * Checks the road's pictures against the code that relies on them: the names the scene uses must
 * resolve, repeated lookups must agree, and the gate geometry must fit the pixels of the gate
 * pictures. Geometry comes as one table per learning language, the German one built in and another
 * read from a file in the app's Models folder, and RoadArtSizes answers from the table of the
 * language it was made for. The geometry's numbers are fractions of the picture, which lets the
 * tests use them directly as sampling points.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/road/scene/GateGeometryTable.h"
#include "app/road/scene/RoadArt.h"
#include "app/road/scene/RoadScene.h"
#include "tests/support/TempAppEnvironment.h"
#include "core/road/Zone.h"

using namespace quendal;

namespace {

// Passes only the pointer, so the raw value has to end in a null character.
QString zoneName(Zone::Kind kind) { return QString::fromLatin1(rawValue(kind).data()); }

// Every atlas texture the road scene names, besides the zones' props and gates.
const char *const kSceneTextures[] = {
    "cloud-1", "cloud-2", "cloud-3", "cloud-4", "cloud-5", "bird-1", "bird-2", "glow", "ring", "light-pool", "car",
    "car-wheel-rear", "car-wheel-front", "driver-1", "driver-2", "driver-3", "particle-dust", "particle-spark",
    "particle-confetti", "barrier", "barrier-post", "finish", "gate-frame", "flowers-1", "bush-1", "bush-2",
    "reeds-1", "rock-1"};

const char *const kStrips[] = {"road", "road-dirt", "road-cobble", "meadow", "meadow-lake", "meadow-forest",
                               "meadow-city", "meadow-mountains"};

// Takes fractions of the texture's own part, measured from its top left corner, and adds the
// part's offset because atlas textures share one image. A part at x 50 that is 200 wide gives
// pixel 100 for fx 0.25. Keep both fractions below 1, since 1 already lies outside the part.
float alphaAt(const SceneTexture &t, double fx, double fy)
{
    const QPoint p(t.source.x() + int(fx * t.source.width()), t.source.y() + int(fy * t.source.height()));
    return t.image->pixelColor(p).alphaF();
}

} // namespace

TEST(RoadArt, HasEveryPictureTheSceneNamesInEveryZone)
{
    RoadArt &art = RoadArt::shared();
    QStringList missing;
    // Collects the names instead of stopping at the first, so one run reports the whole list. A
    // picture under 4 wide or high counts as missing too.
    const auto need = [&](const QString &name, SceneTexture t) {
        if (t.isNull() || t.size.width() < 4 || t.size.height() < 4)
            missing << name;
    };
    for (const char *name : kSceneTextures)
        need(QString::fromLatin1(name), art.texture(QString::fromLatin1(name)));
    for (const Zone &zone : Zone::table()) {
        for (const PropSpec &prop : zone.props)
            need(QString::fromStdString(prop.texture), art.texture(QString::fromStdString(prop.texture)));
        const QString z = zoneName(zone.kind);
        need(QStringLiteral("gate-") + z, art.texture(QStringLiteral("gate-") + z));
        // The sky is asked for with its .jpg ending, the far and mid layers by their bare names.
        need(QStringLiteral("sky-") + z + QStringLiteral(".jpg"), art.imageTexture(QStringLiteral("sky-") + z + QStringLiteral(".jpg")));
        need(QStringLiteral("far-") + z, art.imageTexture(QStringLiteral("far-") + z));
        need(QStringLiteral("mid-") + z, art.imageTexture(QStringLiteral("mid-") + z));
    }
    for (const char *name : kStrips)
        need(QString::fromLatin1(name), art.imageTexture(QString::fromLatin1(name)));
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
    EXPECT_TRUE(QFile::exists(QString::fromLatin1(RoadArt::kFolder) + QStringLiteral("/sign.png")));
}

TEST(RoadArt, HandsOutEachTextureOnceAndCachesMissingNames)
{
    // An instance of its own, so lookups made by other tests through the shared one cannot have
    // filled it already.
    RoadArt art;
    const SceneTexture car = art.texture(QStringLiteral("car"));
    ASSERT_FALSE(car.isNull());
    EXPECT_EQ(art.texture(QStringLiteral("car")), car);
    // Atlas parts share the one atlas picture; a full picture is its own.
    EXPECT_EQ(art.texture(QStringLiteral("ring")).image, car.image);
    const SceneTexture road = art.imageTexture(QStringLiteral("road"));
    EXPECT_NE(road.image, car.image);
    EXPECT_EQ(art.imageTexture(QStringLiteral("road")), road);
    // The car picture is drawn at the size the scene scales it by: 109 by 74.
    EXPECT_NEAR(car.size.width() / car.size.height(), 109.0 / 74.0, 0.01);

    EXPECT_TRUE(art.texture(QStringLiteral("no-such-sprite")).isNull());
    EXPECT_TRUE(art.imageTexture(QStringLiteral("no-such-picture")).isNull());
    // An image name falls back to the atlas.
    EXPECT_EQ(art.imageTexture(QStringLiteral("glow")), art.texture(QStringLiteral("glow")));
}

TEST(GateGeometry, TheBuiltInTableMatchesTheGatePictures)
{
    const auto table = gateGeometryTable(LearnLanguage::de);
    RoadArt &art = RoadArt::shared();
    for (const Zone &zone : Zone::table()) {
        const std::string name = "gate-" + std::string(rawValue(zone.kind));
        // Each zone needs an entry under "gate-" and its raw name; without this check at() would
        // throw on a missing one.
        ASSERT_TRUE(table.count(name)) << name;
        const GateGeometry g = table.at(name);
        const SceneTexture t = art.texture(QString::fromStdString(name));
        ASSERT_FALSE(t.isNull());
        SCOPED_TRACE(name);
        // The posts stand where the table says, with nothing between them near the ground.
        EXPECT_GT(alphaAt(t, g.left, 0.8), 0.9);
        EXPECT_GT(alphaAt(t, g.right, 0.8), 0.9);
        EXPECT_LT(alphaAt(t, (g.left + g.right) / 2, 0.8), 0.1);
        // The beam ends where the sign hangs: opaque just above, open just below.
        const double mid = (g.left + g.right) / 2;
        // The beam is a fraction of the height from the top. At 0.34 the samples lie at 0.33,
        // which must be opaque, and at 0.36, which must be clear, so the table may be off by only
        // a sliver.
        EXPECT_GT(alphaAt(t, mid, g.beam - 0.01), 0.9);
        EXPECT_LT(alphaAt(t, mid, g.beam + 0.02), 0.1);
    }
}

TEST(GateGeometry, EachLearningLanguageReadsItsOwnTable)
{
    // Has to exist before the file is written, because it supplies the folder in which the English
    // table is installed.
    quendal::testing::TempAppEnvironment env;
    QDir().mkpath(env.path(QStringLiteral("Models/en")));
    QFile file(env.path(QStringLiteral("Models/en/gates.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"gate-lake": {"left": 0.3, "right": 0.7, "beam": 0.25}})");
    // Closing writes out the buffered text; a table read earlier could find the file empty.
    file.close();

    const GateGeometry english{0.3, 0.7, 0.25};
    ASSERT_EQ(gateGeometryTable(LearnLanguage::de).count("gate-lake"), 1u);
    EXPECT_NE(gateGeometryTable(LearnLanguage::de).at("gate-lake"), english) << "German's are built in";
    EXPECT_EQ(gateGeometryTable(LearnLanguage::en), (std::map<std::string, GateGeometry>{{"gate-lake", english}}));
    EXPECT_TRUE(gateGeometryTable(LearnLanguage::fa).empty()) << "none installed";
    // German was read first in this process, and each language still gets its own.
    RoadArtSizes englishSizes(RoadArt::shared(), LearnLanguage::en);
    EXPECT_EQ(englishSizes.gateGeometry("gate-lake"), english);
    // The English file has no such gate, and the answer is nothing rather than the German entry.
    EXPECT_EQ(englishSizes.gateGeometry("gate-city"), std::nullopt);
}

TEST(GateGeometry, DecodesOnlyCompleteTables)
{
    const auto table = decodeGateGeometry(R"({"gate-lake": {"left": 0.2, "right": 0.8, "beam": 0.3}})");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->at("gate-lake"), (GateGeometry{0.2, 0.8, 0.3}));

    // One bad entry rejects the whole table, even beside a good one: the first text lacks a beam
    // for its second gate. The others hold a number written as a string, an array at the top, a
    // cut-off object and no text.
    for (const char *bad : {R"({"gate-lake": {"left": 0.2, "right": 0.8, "beam": 0.3}, "gate-city": {"left": 0.2, "right": 0.8}})",
                            R"({"gate-lake": {"left": "0.2", "right": 0.8, "beam": 0.3}})", R"([1, 2])", "{", ""})
        EXPECT_FALSE(decodeGateGeometry(bad)) << bad;
    // A geometry made without values has usable proportions, not zeros.
    EXPECT_EQ(GateGeometry{}, (GateGeometry{0.227, 0.862, 0.34}));
}

TEST(GateGeometry, AWordGateAddsFiveSpritesInOrderAndTheFinishItsFrame)
{
    // Whole lists are compared, so a part that is added, dropped or moved fails the test.
    const auto word = gatePartOrder(false);
    EXPECT_EQ(std::vector<GatePart>(word.begin(), word.end()),
              (std::vector<GatePart>{GatePart::frame, GatePart::signGlow, GatePart::sign, GatePart::barrier, GatePart::post}));
    const auto finish = gatePartOrder(true);
    EXPECT_EQ(std::vector<GatePart>(finish.begin(), finish.end()), std::vector<GatePart>{GatePart::frame});
}
