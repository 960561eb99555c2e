/*
 * These two tests feed each home model its inputs through setters and read back the rows, gates
 * and labels that it derives from them. The region test drives one model through a table of cases
 * and looks rows up by kind. The road test first swaps in a shared WorldMap with one straight
 * road, since the mini map takes its geometry from there, and then changes gates, index, finished
 * flag and region in turn. Both change process-wide state, the default locale and the shared map,
 * and reset it as their last step.
 */
#include <gtest/gtest.h>

#include "app/learn/RegionProgressModel.h"
#include "app/learn/RoadMiniMapModel.h"
#include "support/QtPrinters.h"
#include "tests/app/learn/HomeTestSupport.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Scans the rows from the top and returns the first one of this kind. With no match it returns an
// empty map, whose values read as false, 0 or empty text, so a missing row shows up as failed
// expectations rather than a crash.
QVariantMap regionRow(RegionProgressModel &model, const QString &kind)
{
    for (int i = 0; i < model.rows()->count(); ++i)
        if (model.rows()->get(i).value("kind") == kind)
            return model.rows()->get(i);
    return {};
}

} // namespace

TEST(RegionProgressModel, SharesAndStreakInRegionOrder)
{
    // The expected names and labels are English, so the default locale is fixed before the model
    // is built.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    RegionProgressModel model;
    ASSERT_EQ(model.rows()->count(), 6);
    QStringList order;
    for (int i = 0; i < 6; ++i)
        order << model.rows()->get(i).value("name").toString();
    EXPECT_EQ(order, (QStringList{"Fields", "Lake", "Forest", "Town", "Mountains", "Night village"}));

    struct Case {
        const char *label;
        QVariantMap share;
        int streak;
        QString kind;
        bool active;
        double value;
        QString figure;
        QString accessibleLabel;
    };
    // Figure and label treat the share differently: 0.378 is rounded to 38% in the figure but cut
    // to 37 percent in the label. 0.29 guards the cutting, because 0.29 × 100 is
    // 28.999999999999996 in a double and a bare truncation would say 28. The night row ignores
    // shares and takes its ring from the streak: 0 gives 0, while 1 and 5 both give a full ring.
    const Case cases[] = {
        {"nothing yet: a dot of ring", {}, 0, "forest", false, 0.001, "0%", "Forest: 0 percent learned"},
        {"rounded figure, label cut towards zero", {{"forest", 0.378}}, 0, "forest", true, 0.378, "38%",
         "Forest: 37 percent learned"},
        {"0.29 is 29 percent, not 28", {{"lake", 0.29}}, 0, "lake", true, 0.29, "29%", "Lake: 29 percent learned"},
        {"no streak: the track alone", {}, 0, "night", false, 0, "0 d", "Night village: 0 days in a row"},
        {"a streak fills the night ring", {}, 5, "night", true, 1, "5 d", "Night village: 5 days in a row"},
        {"one day, not one days", {}, 1, "night", true, 1, "1 d", "Night village: 1 day in a row"},
        {"other regions' shares stay out", {{"city", 1.0}}, 0, "fields", false, 0.001, "0%",
         "Fields: 0 percent learned"},
    };
    for (const Case &c : cases) {
        // One model serves all cases, so both inputs are set on every pass; otherwise a share or
        // streak from the case before would leak in.
        model.setShare(c.share);
        model.setStreak(c.streak);
        const QVariantMap row = regionRow(model, c.kind);
        EXPECT_EQ(row.value("active").toBool(), c.active) << c.label;
        EXPECT_NEAR(row.value("value").toDouble(), c.value, 1e-9) << c.label;
        EXPECT_EQ(row.value("figure").toString(), c.figure) << c.label;
        EXPECT_EQ(row.value("accessibleLabel").toString(), c.accessibleLabel) << c.label;
    }
    EXPECT_DOUBLE_EQ(model.inactiveSaturation(), 0.55);
    QLocale::setDefault(QLocale::c());
}

TEST(RoadMiniMapModel, GatesCarFlagAndLabelOnTheRegionsRoad)
{
    // A straight road across the middle of a square map, shown whole: view x = map x × width.
    WorldMap::replaceShared(std::make_unique<WorldMap>(
        WorldMapGeometry(1.0, {{ZoneKind::forest, {{{0, 0.5}, {1, 0.5}}, {0, 0.5}}}}), QImage()));
    RoadMiniMapModel model;
    model.setSize({100, 100});
    model.setRegion("forest");
    model.setGateCount(5);
    // Three attempts for five gates: passed without a spent heart reads "passed", passed with one
    // reads "trouble", and the two gates that have no attempt stay "open".
    model.setAttempts({QVariantMap{{"passed", true}, {"heartSpent", false}},
                       QVariantMap{{"passed", true}, {"heartSpent", true}},
                       QVariantMap{{"passed", true}, {"heartSpent", false}}});
    // The index counts from 0, so 3 is the gate the label calls 4.
    model.setIndex(3);

    // The crop of a road 1 wide is the whole map width, so gate i stands at (i + 1.5) / 6.5.
    ASSERT_EQ(model.gates()->count(), 5);
    QStringList outcomes;
    for (int i = 0; i < 5; ++i) {
        const QVariantMap gate = model.gates()->get(i);
        outcomes << gate.value("outcome").toString();
        EXPECT_NEAR(gate.value("cx").toDouble(), (i + 1.5) / 6.5 * 100, 1e-6) << i;
    }
    EXPECT_EQ(outcomes, (QStringList{"passed", "trouble", "passed", "open", "open"}));
    // The car waits half a gate step before its gate: gate index 3 stands at 4.5 / 6.5, the car at
    // 4 / 6.5, which is about 61.5 of 100.
    EXPECT_NEAR(model.car().x(), 4 / 6.5 * 100, 1e-6);
    EXPECT_TRUE(model.carMirrored()) << "heading towards larger x";
    EXPECT_NEAR(model.flag().x(), 100, 1e-6);
    EXPECT_EQ(model.road().size(), 2);
    EXPECT_EQ(model.accessibleLabel(), "Map: Forest, gate 4 of 5");

    model.setFinished(true);
    EXPECT_NEAR(model.car().x(), 100, 1e-6) << "a finished car stands at the end";
    model.setGateCount(4);
    // An index of 4 is one past the last of four gates; the label holds at 4 of 4 instead of
    // saying 5.
    model.setIndex(4);
    model.setFinished(false);
    EXPECT_EQ(model.accessibleLabel(), "Map: Forest, gate 4 of 4");

    // No road: no line, everything at the map's origin, the car mirrored by the fall-back direction.
    model.setRegion("night");
    EXPECT_TRUE(model.road().isEmpty());
    EXPECT_EQ(model.car(), QPointF(0, 0));
    EXPECT_TRUE(model.carMirrored());
    model.setGateCount(0);
    EXPECT_EQ(model.gates()->count(), 0);
    WorldMap::replaceShared(nullptr);
}
