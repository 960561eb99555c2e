// The blurred material behind the bars' controls, drawn over a backdrop with one sharp edge: black
// on the left half, white on the right. Under the material the edge must come out smoothed and
// tinted; outside its rounded corners, and everywhere without shaders, the backdrop is untouched.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "support/NextFrame.h"
#include "support/ScenePixels.h"
#include "support/QmlSettings.h"
#include "support/TempAppEnvironment.h"

using namespace quendal::test;

namespace {

// The material covers 40…160 × 20…100 as a capsule (radius 40); the edge runs down x = 100.
constexpr char kScene[] = R"(
import QtQuick
import Quendal

Item {
    width: 200
    height: 120
    property bool withBackdrop: true
    Item {
        id: backdrop
        anchors.fill: parent
        Rectangle { width: 100; height: 120; color: "black" }
        Rectangle { x: 100; width: 100; height: 120; color: "white" }
    }
    MaterialBackdrop { id: copy; sourceItem: backdrop; downsample: 4 }
    MaterialBackground {
        objectName: "material"
        x: 40
        y: 20
        width: 120
        height: 80
        radius: 40
        backdrop: parent.withBackdrop ? copy : null
        tint: Qt.rgba(0, 0, 1, 0.2)
        fill: Qt.rgba(1, 0, 0, 1)
    }
}
)";

class MaterialTest : public ::testing::Test {
protected:
    void show(bool withBackdrop)
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(kScene, QUrl(QStringLiteral("file:///material-test/Scene.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        root.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties({{"withBackdrop", withBackdrop}})));
        ASSERT_NE(root, nullptr);
        root->setParentItem(window.contentItem());
        window.resize(200, 120);
        window.setColor(Qt::gray);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(quendal::testing::waitForFrame(window));
    }

    // QML's settings singletons over the test's own store, shared before the engine loads.
    quendal::testing::TempAppEnvironment env;
    quendal::testing::QmlSettings qml{env.settings()};
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

// The backdrop as drawn where the material leaves it alone.
void expectBackdrop(const QImage &frame, int x, int y)
{
    const QColor want = x < 100 ? QColor(Qt::black) : QColor(Qt::white);
    EXPECT_TRUE(nearColour(frame.pixelColor(x, y), want, 1)) << x << "," << y << ": " << colourText(frame.pixelColor(x, y));
}

TEST_F(MaterialTest, WithoutABackdropItIsItsFillInItsShape)
{
    show(false);
    const QImage frame = window.grabWindow();
    ASSERT_FALSE(frame.isNull());
    for (int x : {50, 98, 102, 150})
        EXPECT_TRUE(nearColour(frame.pixelColor(x, 60), QColor(Qt::red), 1)) << x << ": " << colourText(frame.pixelColor(x, 60));
    // Inside the bounding box but outside the rounded corners, and beside the material.
    for (QPoint p : {QPoint(44, 24), QPoint(156, 24), QPoint(44, 96), QPoint(156, 96), QPoint(98, 110), QPoint(102, 110)})
        expectBackdrop(frame, p.x(), p.y());
}

// On a real graphics API: under Xvfb (see tests/CMakeLists.txt, "MaterialPixels").
class MaterialPixels : public MaterialTest {};

TEST_F(MaterialPixels, BlursAndTintsWhatLiesBehindItInsideItsCorners)
{
    QUENDAL_SKIP_WITHOUT_SCENE_PIXELS();
    show(true);
    const QImage frame = grabScene(window, QStringLiteral("material"), "material-over-an-edge");
    ASSERT_FALSE(frame.isNull());

    // Far from the edge: the backdrop under a fifth of blue.
    EXPECT_TRUE(nearColour(frame.pixelColor(60, 60), QColor(0, 0, 51), 4)) << colourText(frame.pixelColor(60, 60));
    EXPECT_TRUE(nearColour(frame.pixelColor(140, 60), QColor(204, 204, 255), 4)) << colourText(frame.pixelColor(140, 60));

    // Across the edge the red channel climbs in small steps, not in one jump of 255.
    int steepest = 0;
    for (int x = 80; x < 120; ++x)
        steepest = std::max(steepest, frame.pixelColor(x + 1, 60).red() - frame.pixelColor(x, 60).red());
    EXPECT_LT(steepest, 40);
    EXPECT_GT(frame.pixelColor(96, 60).red(), 15) << "white bleeds left of the edge";
    EXPECT_LT(frame.pixelColor(104, 60).red(), 190) << "black bleeds right of the edge";
    for (int x = 80; x < 120; ++x)
        EXPECT_LE(frame.pixelColor(x, 60).red(), frame.pixelColor(x + 1, 60).red()) << x;

    // Outside the rounded corners and beside the material the edge stays sharp.
    for (QPoint p : {QPoint(44, 24), QPoint(156, 24), QPoint(44, 96), QPoint(156, 96), QPoint(99, 110), QPoint(100, 110),
                     QPoint(99, 10), QPoint(100, 10)})
        expectBackdrop(frame, p.x(), p.y());
}

} // namespace
